// The vorro program itself: its first scene, --record, and scripts replayed at other screens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/storage/PlayerPrefsStore.h"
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

// Stage 1's solution re-stamped to start at frame 90 of a run from the root scene.
void WriteStageOneFromRoot(const PlayerRun& run) {
    auto solution = nlohmann::json::parse(PlayerRun::Read(Solution(1)));
    long long shift = 90 - solution["events"][0]["frame"].get<long long>();
    for (auto& e : solution["events"]) e["frame"] = e["frame"].get<long long>() + shift;
    run.Write("stage1.json", solution.dump());
}

long long FrameOf(const RunResult& r, const std::string& event, const std::string& key, const nlohmann::json& value) {
    for (auto& line : r.trace)
        if (line.value("event", "") == event && line.contains(key) && line[key] == value) return line["frame"];
    return -1;
}

// What the next launch finds in the run's store file.
int SavedInt(const PlayerRun& run, const std::string& key) {
    engine::PlayerPrefsStore store(run.dir / "data" / "playerprefs.sqlite");
    return store.GetInt(key, -1);
}

// The program started in the background, killed with SIGKILL once its trace shows `until`.
struct KilledRun {
    bool killed = false;
    std::vector<nlohmann::json> trace;
};

KilledRun RunAndKill(const PlayerRun& run, const std::string& args, const std::string& prefix,
                     const std::function<bool(const std::vector<nlohmann::json>&)>& until) {
    std::string command = "cd '" + run.dir.string() + "' && exec " + prefix + " '" + PlayerRun::Binary() + "' " +
                          args + " --data-dir '" + (run.dir / "data").string() + "' > output.txt 2>&1";
    KilledRun result;
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return result;
    auto readTrace = [&] {
        std::vector<nlohmann::json> lines;
        std::ifstream in(run.dir / "trace.jsonl");
        std::string line;
        // A line still being written is left for the next look.
        while (std::getline(in, line) && !in.eof())
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        return lines;
    };
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        if (until(readTrace())) {
            kill(pid, SIGKILL);
            result.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pid > 0) {
        if (!result.killed) kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    result.trace = readTrace();
    return result;
}

bool Has(const std::vector<nlohmann::json>& trace, const std::string& event) {
    for (auto& line : trace)
        if (line.value("event", "") == event) return true;
    return false;
}

// A clear is paid in the same commit that saves it: the program ended in the second between
// "Clear" and the clear screen, by a clean exit or by a kill, leaves the stage cleared and its
// 10 coins paid.
TEST(Program, EndedBetweenClearAndTheClearScreenKeepsTheClearAndItsCoins) {
    PlayerRun run;
    WriteStageOneFromRoot(run);
    const std::string common = "--headless --scene Root --input stage1.json --trace trace.jsonl";
    auto whole = run.Run(common + " --renderer null --frames 500", kOffline);
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    long long clear = FrameOf(whole, "status", "value", "Clear");
    long long shown = FrameOf(whole, "show_clear", "stage", 1);
    ASSERT_GT(clear, 0);
    ASSERT_GT(shown, clear + 30);

    // A clean exit half-way through the result delay.
    std::filesystem::remove_all(run.dir / "data");
    auto quit = run.Run(common + " --renderer null --frames " + std::to_string(clear + 30), kOffline);
    ASSERT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_FALSE(quit.HasEvent("show_clear"));
    EXPECT_EQ(SavedInt(run, "is_clear_1"), 1);
    EXPECT_EQ(SavedInt(run, "has_coin"), 10);

    // A kill right after the frame that decided the clear. A screenshot of every frame slows
    // the frames down and puts a line in the trace after each one.
    std::filesystem::remove_all(run.dir / "data");
    std::filesystem::remove(run.dir / "trace.jsonl");
    auto killed = RunAndKill(
        run, common + " --size 270x480 --renderer software --screenshot-every 1 --screenshot-dir shots --frames 500", kOffline,
        [](const std::vector<nlohmann::json>& trace) {
            bool cleared = false;
            for (auto& line : trace) {
                if (line.value("event", "") == "status" && line.value("value", "") == "Clear") cleared = true;
                else if (cleared && line.value("event", "") == "screenshot") return true;
            }
            return false;
        });
    ASSERT_TRUE(killed.killed) << PlayerRun::Read(run.Path("output.txt"));
    ASSERT_FALSE(Has(killed.trace, "show_clear")) << "the kill came after the clear screen";
    EXPECT_EQ(SavedInt(run, "is_clear_1"), 1);
    EXPECT_EQ(SavedInt(run, "has_coin"), 10);
}

// A script position beyond any screen is refused with a line naming it; the trace stays valid
// JSON, and the events that can play still do.
TEST(Program, AScriptPositionBeyondAnyScreenIsRefusedAndTheTraceStaysJson) {
    PlayerRun run;
    run.Write("far.json", R"({"screen": [540, 960], "events": [
        {"frame": 5, "type": "mouse_down", "x": 1e39, "y": 500},
        {"frame": 6, "type": "mouse_up", "x": 270, "y": -1e39},
        {"frame": 10, "type": "mouse_down", "x": 270, "y": 480},
        {"frame": 11, "type": "mouse_up", "x": 270, "y": 480}]})");
    RunResult r;
    ASSERT_NO_THROW(r = run.Run("--headless --renderer null --scene VorroStage --frames 30 --input far.json "
                                "--trace trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("far.json: events[0].x: 1e+39 pixels is beyond any screen"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("far.json: events[1].y:"), std::string::npos) << r.output;
    int began = 0;
    for (auto& line : r.trace) {
        if (line.value("event", "") != "touch_began") continue;
        ++began;
        EXPECT_TRUE(line["x"].is_number() && line["y"].is_number()) << line.dump();
    }
    EXPECT_EQ(began, 1);
}

// A data folder the program may read but not write (a read-only folder and file) still shows
// the saved progress: the game resumes after the last cleared stage and says why it cannot save.
TEST(Program, AReadOnlyDataFolderStillResumesTheSavedProgress) {
    PlayerRun run;
    namespace fs = std::filesystem;
    {
        engine::PlayerPrefsStore store(run.dir / "data" / "playerprefs.sqlite");
        for (int stage = 1; stage <= 3; ++stage) store.SetInt("is_clear_" + std::to_string(stage), 1);
        store.SetInt("has_coin", 30);
        store.SetInt("first_launch", 1);
        ASSERT_TRUE(store.Save());
    }
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (auto& entry : fs::directory_iterator(run.dir / "data")) fs::permissions(entry.path(), readOnly);
    fs::permissions(run.dir / "data", readOnly | exec);
    fs::permissions(run.dir, fs::perms::all);
    // Root writes through any mode: the program runs as an ordinary user instead, from copies of
    // the program and the assets in the run's folder (the checkout may sit in a folder only its
    // owner can enter).
    std::string as, assets;
    if (geteuid() == 0) {
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::copy_file(PlayerRun::Binary(), run.dir / "vorro");
        fs::copy(VORRO_ASSET_DIR, run.dir / "assets", fs::copy_options::recursive);
        run.program = (run.dir / "vorro").string();
        assets = " --assets '" + (run.dir / "assets").string() + "'";
    }
    auto r = run.Run("--headless --renderer null --frames 400 --trace trace.jsonl" + assets, as + kOffline);
    fs::permissions(run.dir / "data", fs::perms::owner_all);

    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.HasEvent("resume_stage", "stage", 4)) << r.output;
    EXPECT_TRUE(r.HasEvent("stage_ready", "stage", 4)) << r.output;
    EXPECT_NE(r.output.find("cannot write " + (run.dir / "data" / "playerprefs.sqlite").string()), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("unreadable"), std::string::npos) << r.output;
    engine::PlayerPrefsStore store(run.dir / "data" / "playerprefs.sqlite");
    EXPECT_EQ(store.GetInt("has_coin"), 30);
}

}  // namespace
