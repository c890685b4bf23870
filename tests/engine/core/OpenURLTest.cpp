/*
 * Checks which addresses the engine agrees to open and how the opener program is started. The
 * plain tests question IsOpenableUrl directly, or hold an OpenURLRecorder that collects accepted
 * addresses. The spawn tests put a small shell script in the opener's place through
 * SetOpenURLProgram and read back, from a file, the arguments it was given. That program setting
 * outlives a single test, so the fixture saves it first and puts it back at the end.
 */
#include "engine/core/OpenURL.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::OpenURL;

namespace {

TEST(OpenURLTest, AcceptsOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Terms", true},
        {"https://example.com/a?b=1&c=$(rm -rf ~);'\"`x`", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"mailto:dev@example.com", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com/file", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"httpsx://example.com", false},
        {" https://example.com", false},
        {"https://example.com/\nrm -rf /", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::IsOpenableUrl(c.url), c.accepted) << c.url;
}

TEST(OpenURLTest, RefusedAddressLogsOneLineAndOpensNothing) {
    engine::OpenURLRecorder recorder;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(document.cookie)"}) {
        // A new capture for each address, so the count of one line holds per refusal and not for
        // the whole loop.
        engine::LogCapture log;
        EXPECT_FALSE(OpenURL(url)) << url;
        ASSERT_EQ(log.Lines().size(), 1u) << url;
        EXPECT_NE(log.Lines()[0].find("OpenURL: refused"), std::string::npos);
    }
    EXPECT_TRUE(recorder.urls().empty());
}

TEST(OpenURLTest, RecorderTakesAcceptedAddressesAndNests) {
    engine::OpenURLRecorder outer;
    EXPECT_TRUE(OpenURL("https://example.com/one"));
    {
        // While the inner recorder lives it takes the addresses alone. When its scope ends the
        // outer one receives again, which is why "two" is missing from the outer list below.
        engine::OpenURLRecorder inner;
        EXPECT_TRUE(OpenURL("https://example.com/two"));
        EXPECT_EQ(inner.urls(), std::vector<std::string>{"https://example.com/two"});
    }
    EXPECT_TRUE(OpenURL("http://example.com/three"));
    EXPECT_EQ(outer.urls(), (std::vector<std::string>{"https://example.com/one", "http://example.com/three"}));
}

// The opener really runs, without a shell: a stand-in program writes down the arguments it
// was given, and an address full of shell metacharacters arrives as one argument, unchanged.
class OpenURLSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("vorro-openurl-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        script_ = dir_ / "fake-opener";
        out_ = dir_ / "args.txt";
        std::ofstream s(script_);
        // The script writes the argument count and then one argument per line into "partial", and
        // renames that file to args.txt when done. The final name therefore appears only with its
        // full contents, and WaitForArgs may read as soon as the file exists.
        s << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
          << (dir_ / "partial").string() << "'\nmv '" << (dir_ / "partial").string() << "' '" << out_.string()
          << "'\n";
        // Closed before the script is run: the text must be flushed, and Linux refuses to execute
        // a file that is still open for writing.
        s.close();
        fs::permissions(script_, fs::perms::owner_all);
        saved_ = engine::OpenURLProgram();
        engine::SetOpenURLProgram(script_.string());
    }
    void TearDown() override {
        engine::SetOpenURLProgram(saved_);
        fs::remove_all(dir_);
    }
    // The stand-in program runs on its own; wait (generously) until it has written its file.
    std::string WaitForArgs() {
        // Waits at most 500 times 10 ms, about 5 seconds. If the file never appears, the stream
        // fails to open and the empty result fails the caller's comparison.
        for (int i = 0; i < 500 && !fs::exists(out_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_, script_, out_;
    std::string saved_;
};

TEST_F(OpenURLSpawnTest, AddressWithShellMetacharactersArrivesIntactAsOneArgument) {
    // A shell that parsed this address would split it at the semicolon and run touch, leaving a
    // file named "pwned". The expected text starts with "1", the number of arguments the script
    // received.
    const std::string url = "https://example.com/p?q=a b;touch '" + (dir_ / "pwned").string() +
                            "'&x=$(id)`id`|cat>\"y\"";
    ASSERT_TRUE(OpenURL(url));
    EXPECT_EQ(WaitForArgs(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(OpenURLSpawnTest, MissingOpenerProgramFailsWithOneLine) {
    // Replaces the script set in SetUp; TearDown still restores the program saved before it.
    engine::SetOpenURLProgram((dir_ / "no-such-opener").string());
    engine::LogCapture log;
    EXPECT_FALSE(OpenURL("https://example.com/"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("could not start"), std::string::npos);
}

}  // namespace
