// The vorro program itself: its first scene, --record, and scripts replayed at other screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/PlayerRun.h"

namespace {

using vorro_test::PlayerRun;
using vorro_test::RunResult;

std::string Solution(int stage) {
    return std::string(VORRO_ASSET_DIR) + "/solutions/Stage" + std::to_string(stage) + ".input.json";
}

int Count(const RunResult& r, const std::string& event, const std::string& key = "", const nlohmann::json& value = {}) {
    int n = 0;
    for (auto& line : r.trace)
        if (line.value("event", "") == event && (key.empty() || (line.contains(key) && line[key] == value))) ++n;
    return n;
}

// The trace without the lines that follow real time (the ad stand-in's load delays) or the
// files of one run.
std::vector<std::string> GameTrace(const RunResult& r) {
    std::vector<std::string> out;
    for (auto& line : r.trace) {
        std::string event = line.value("event", "");
        if (event == "ad" || event == "screenshot") continue;
        out.push_back(line.dump());
    }
    return out;
}

// No tracking server, content server or settings server: every request fails at once.
const char* kOffline = "env -u VORRO_TRACKING_SERVER -u VORRO_CONTENT_URL -u VORRO_REMOTE_SETTINGS_URL "
                       "VORRO_TRACKING_SERVER=http://127.0.0.1:9 ";

TEST(Program, StartsAtTheConsentSceneAndReachesTheFirstStage) {
    PlayerRun run;
    auto r = run.Run("--headless --renderer null --frames 400 --trace trace.jsonl", kOffline);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> scenes;
    for (auto& line : r.trace)
        if (line["event"] == "scene_loaded") scenes.push_back(line["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Consent", "Root", "SplashScene", "RootPlayScene", "VorroStage"}));
    EXPECT_TRUE(r.HasEvent("stage_ready", "stage", 1));
    EXPECT_TRUE(r.HasEvent("resume_stage", "stage", 1));
}

// Release builds write errors only; development builds also the managers' own lines.
TEST(Program, OnlyDevelopmentBuildsWriteTheLog) {
    PlayerRun run;
    auto release = run.Run("--headless --renderer null --frames 200", kOffline);
    ASSERT_EQ(release.exitCode, 0) << release.output;
    EXPECT_EQ(release.output.find("AdSdkCallbacks ==== "), std::string::npos) << release.output;
    EXPECT_EQ(release.output.find("#QvL"), std::string::npos) << release.output;
    auto dev = run.Run("--headless --renderer null --frames 200 --dev", kOffline);
    ASSERT_EQ(dev.exitCode, 0) << dev.output;
    EXPECT_NE(dev.output.find("#QvL"), std::string::npos) << dev.output;
}

TEST(Program, HelpListsRecord) {
    PlayerRun run;
    auto r = run.Run("--help");
    EXPECT_NE(r.output.find("--record"), std::string::npos);
}

class SolutionAtScreen : public ::testing::TestWithParam<int> {};

// Solutions were recorded at 540x960; a replay fits them through the stage camera's screen
// fitting to any size and shape.
TEST_P(SolutionAtScreen, ClearsTheStageAtEverySize) {
    for (const char* size : {"1080x1920", "1080x2340", "1536x2048", "432x768"}) {
        PlayerRun run;
        auto r = run.Run(std::string("--headless --renderer null --scene VorroStage --frames 900 --trace trace.jsonl") +
                         " --stage " + std::to_string(GetParam()) + " --size " + size + " --input '" +
                         Solution(GetParam()) + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r, "status", "value", "Clear"), 1) << "stage " << GetParam() << " at " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SolutionAtScreen, ::testing::Range(1, 13));

TEST(Record, AReplayOfTheRecordingReproducesTheTraceFrameForFrame) {
    PlayerRun run;
    std::string common = "--headless --renderer null --scene VorroStage --stage 6 --frames 700";
    auto first = run.Run(common + " --input '" + Solution(6) + "' --record rec.json --trace trace.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(Count(first, "status", "value", "Clear"), 1);
    std::filesystem::remove_all(run.dir / "data");

    auto doc = nlohmann::json::parse(PlayerRun::Read(run.Path("rec.json")));
    EXPECT_EQ(doc["screen"], (nlohmann::json{540, 960}));
    ASSERT_FALSE(doc["events"].empty());
    auto second = run.Run(common + " --input rec.json --trace trace.jsonl");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(GameTrace(second), GameTrace(first));
}

TEST(Record, TheRecordingKeepsTheStartingScreenWhileTheGameRendersAtEightTenths) {
    // The whole game from the root scene: the rendering resolution drops to 0.8 there, and the
    // recording still speaks in the pixels of the screen the program started with.
    PlayerRun run;
    auto solution = nlohmann::json::parse(PlayerRun::Read(Solution(1)));
    long long shift = 90 - solution["events"][0]["frame"].get<long long>();
    for (auto& e : solution["events"]) e["frame"] = e["frame"].get<long long>() + shift;
    run.Write("stage1.json", solution.dump());
    std::string common = "--headless --renderer null --scene Root --frames 500 --size 1080x1920";
    auto first = run.Run(common + " --input stage1.json --record rec.json --trace trace.jsonl", kOffline);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(first.HasEvent("show_clear", "stage", 1)) << first.output;
    auto doc = nlohmann::json::parse(PlayerRun::Read(run.Path("rec.json")));
    EXPECT_EQ(doc["screen"], (nlohmann::json{1080, 1920}));
    // The first press of the solution, scaled from 540x960 to 1080x1920.
    EXPECT_NEAR(doc["events"][0]["x"].get<double>(), 2 * solution["events"][0]["x"].get<double>(), 0.01);

    std::filesystem::remove_all(run.dir / "data");
    auto second = run.Run(common + " --input rec.json --trace trace.jsonl", kOffline);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(GameTrace(second), GameTrace(first));

    // The same recording at another screen still clears the stage.
    std::filesystem::remove_all(run.dir / "data");
    auto small = run.Run("--headless --renderer null --scene Root --frames 500 --size 540x960 --input rec.json "
                         "--trace trace.jsonl", kOffline);
    EXPECT_TRUE(small.HasEvent("show_clear", "stage", 1));
}

}  // namespace
