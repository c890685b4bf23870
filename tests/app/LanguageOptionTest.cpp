// The language of the screens: the system's (LC_ALL, LC_MESSAGES, LANG) unless --lang chooses,
// through the program itself. The settings panel's picture tells the two languages apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "PlayerRun.h"

namespace vorro_test {
namespace {

// The title over the first stage, as a hash of the PNG: the first screen of the play scene.
size_t TitlePicture(const PlayerRun& run, const std::string& args, const std::string& env) {
    auto shots = run.dir / "shots";
    std::filesystem::remove_all(shots);
    RunResult r = run.Run("--headless --scene Root --frames 300 --screenshot-every 300 --screenshot-dir '" +
                              shots.string() + "' " + args,
                          "env -u LC_ALL -u LC_MESSAGES -u LANG " + env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        std::ifstream in(entry.path(), std::ios::binary);
        return std::hash<std::string>{}({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    ADD_FAILURE() << "no picture";
    return 0;
}

TEST(LanguageOptionTest, TheOptionWinsOverTheSystemAndTheSystemDecidesWithoutIt) {
    PlayerRun run;
    size_t japanese = TitlePicture(run, "--lang ja", "LANG=en_US.UTF-8");
    size_t english = TitlePicture(run, "--lang en", "LANG=ja_JP.UTF-8");
    EXPECT_NE(japanese, english);
    EXPECT_EQ(TitlePicture(run, "", "LANG=ja_JP.UTF-8"), japanese);
    EXPECT_EQ(TitlePicture(run, "", "LANG=fr_FR.UTF-8"), english) << "other languages read English";
    EXPECT_EQ(TitlePicture(run, "", "LANG=en_US.UTF-8 LC_ALL=ja_JP.UTF-8"), japanese) << "LC_ALL comes first";
}

TEST(LanguageOptionTest, OtherValuesAreRefused) {
    PlayerRun run;
    RunResult r = run.Run("--headless --frames 1 --lang fr");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("--lang"), std::string::npos) << r.output;
    EXPECT_NE(run.Run("--help").output.find("--lang"), std::string::npos);
}

}  // namespace
}  // namespace vorro_test
