/*
 * Checks reading, atomic replacing and folder creation on real files in a temporary folder. Each
 * test looks at three things: the value returned, what is left in the folder, and how many log
 * lines a LogCapture collected, since a missing file has to stay quiet while a failure gets one
 * line. The last test forks a writer, kills it partway through its writes and reads the file from
 * the parent, which is how the old-or-new promise of a write is tested.
 */
#include "engine/storage/FileUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/storage/ChildProcess.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileUtilTest : public ::testing::Test {
protected:
    // Lists names directly in the folder without descending. The iteration order is unspecified,
    // so compare the result only with lists of one name or none, or sort it first.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The fixture object is built anew for each test, so no test sees the files of another.
    vorro_test::TempFolder folder_;
};

TEST_F(FileUtilTest, ReadOfMissingFileIsEmptyAndQuiet) {
    LogCapture log;
    // The parent folder is missing here as well as the file, and that has to be just as quiet.
    EXPECT_EQ(FileUtil::ReadAllText(folder_.path() / "Stage" / "data.json"), std::nullopt);
    EXPECT_FALSE(FileUtil::Exists(folder_.path() / "Stage" / "data.json"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileUtilTest, AtomicWriteRoundTripsAndReplaces) {
    // The order matters: a long text is followed by an empty one, and a longer one by "short", so
    // a write that left the tail of the old content would show. The text with a nul is built with
    // an explicit length, because a plain literal would end at the nul.
    const std::vector<std::string> contents = {
        R"({"StageList":[{"GameType":"Stage","StageFrameNo":1,"LocationType":0}]})",
        std::string(1 << 20, 'z'),
        "",
        std::string("bytes\0with\r\nnul and ステージ", 31),
        "short",
    };
    const fs::path file = folder_.path() / "data.json";
    for (auto& text : contents) {
        ASSERT_TRUE(FileUtil::WriteAllTextAtomic(file, text));
        auto read = FileUtil::ReadAllText(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), text.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of text; the
        // size check above gives the useful detail.
        EXPECT_TRUE(*read == text);
        // The temporary file is gone once the write has returned.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.json"});
    }
}

TEST_F(FileUtilTest, WriteIntoMissingFolderFailsWithOneError) {
    LogCapture log;
    const fs::path file = folder_.path() / "Stage" / "data.json";
    EXPECT_FALSE(FileUtil::WriteAllTextAtomic(file, "text"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(FileUtil::Exists(file));
    // An empty listing shows that the failed write neither created the Stage folder nor left a
    // temporary file behind.
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(FileUtilTest, EnsureDirectoryCreatesNestedFoldersAndRefusesAFileInTheWay) {
    LogCapture log;
    const fs::path nested = folder_.path() / "a" / "b" / "Stage";
    EXPECT_TRUE(FileUtil::EnsureDirectory(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // Asking again for a folder that exists succeeds, so callers need no check of their own first.
    EXPECT_TRUE(FileUtil::EnsureDirectory(nested));
    EXPECT_TRUE(log.Errors().empty());

    const fs::path blocker = folder_.path() / "blocker";
    ASSERT_TRUE(FileUtil::WriteAllTextAtomic(blocker, "x"));
    EXPECT_FALSE(FileUtil::EnsureDirectory(blocker));
    EXPECT_FALSE(FileUtil::EnsureDirectory(blocker / "Stage"));
    // One error for each refusal: the file standing at the path itself, and the file standing
    // where a parent folder is needed.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(FileUtil::Exists(blocker));
}

// Something other than a file where a file is read (a folder left by a tool, a link to one,
// a pipe) is an unreadable file: nothing, one warning naming it, never an exception.
TEST_F(FileUtilTest, WhatIsNotARegularFileReadsAsUnreadable) {
    const fs::path folder = folder_.path() / "Stage" / "data.json";
    ASSERT_TRUE(FileUtil::EnsureDirectory(folder / "inside"));
    const fs::path empty = folder_.path() / "config.json";
    ASSERT_TRUE(FileUtil::EnsureDirectory(empty));
    const fs::path link = folder_.path() / "AppConfig.json";
    fs::create_directory_symlink(folder, link);
    const fs::path pipe = folder_.path() / "pipe.json";
    // Opening a pipe for reading normally blocks until a writer comes, and none ever does here, so
    // a plain open in ReadAllText would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path path;
        const char* reason;
    };
    for (const auto& c : {Case{"folder with content", folder, "it is a folder"},
                          Case{"empty folder", empty, "it is a folder"},
                          Case{"link to a folder", link, "it is a folder"},
                          Case{"pipe", pipe, "it is not a regular file"}}) {
        LogCapture log;
        std::optional<std::string> read;
        EXPECT_NO_THROW(read = FileUtil::ReadAllText(c.path)) << c.name;
        EXPECT_EQ(read, std::nullopt) << c.name;
        // This has to be an ASSERT, as the next lines index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.path.string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];

        // A caller that writes its own line gets the reason instead of a log line.
        log.Clear();
        std::string problem;
        EXPECT_EQ(FileUtil::ReadAllText(c.path, &problem), std::nullopt) << c.name;
        EXPECT_EQ(problem, c.reason);
        EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
    // A missing file stays quiet even when asked for a reason; a link to a file reads the file.
    std::string problem;
    EXPECT_EQ(FileUtil::ReadAllText(folder_.path() / "missing.json", &problem), std::nullopt);
    // With a missing file the reason stays empty, which lets a caller tell "not there" from "there
    // but unreadable".
    EXPECT_EQ(problem, "");
    ASSERT_TRUE(FileUtil::WriteAllTextAtomic(folder_.path() / "real.json", "{}"));
    fs::create_symlink(folder_.path() / "real.json", folder_.path() / "linked.json");
    EXPECT_EQ(FileUtil::ReadAllText(folder_.path() / "linked.json"), "{}");
}

// A writer that alternates two large contents, killed at a random moment: what is left is
// exactly one of them, never a mixture or a truncated file.
TEST_F(FileUtilTest, KilledWriterLeavesOldOrNewContent) {
    // The seed is printed with a failure so that the same delays can be tried again, though the
    // timing of the child still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    const fs::path file = folder_.path() / "data.json";
    const std::string first(300000, 'a');
    const std::string second(200000, 'b');
    // The file exists before the first kill, so a read that finds nothing is a failure in every
    // round.
    ASSERT_TRUE(FileUtil::WriteAllTextAtomic(file, first));

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        vorro_test::ChildProcess writer([&](vorro_test::ChildProcess& self) {
            for (int64_t i = 1;; ++i) {
                // Odd turns write the 200000 bytes of b and even turns the 300000 bytes of a, so
                // the replacement is sometimes shorter and sometimes longer. _exit skips the
                // destructors of the fixture copied into the child.
                if (!FileUtil::WriteAllTextAtomic(file, i % 2 ? second : first)) _exit(2);
                self.Report(i);
            }
        });
        ASSERT_TRUE(writer.started());
        // One report proves that the loop is running, so the kill after 0 to 20 ms lands among
        // later writes and not in the start of the process.
        ASSERT_TRUE(writer.WaitForReports(1));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        // Kill also reaps the child, so nothing is writing any more when the file is read.
        writer.Kill();

        auto left = FileUtil::ReadAllText(file);
        ASSERT_TRUE(left.has_value());
        EXPECT_TRUE(*left == first || *left == second) << "size " << left->size();
    }
}

}  // namespace
}  // namespace engine
