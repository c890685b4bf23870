// Every shipped stage layout, played by the program itself on the null renderer: its recorded
// solution clears it without a miss, and a single tap far from everything (which releases the
// balls, so the player has done nothing else) does not clear it and, past the first stages,
// loses it. The first layouts also survive that stray tap and are still won by a line drawn after
// it. The stage list and the stage scene's debug list name the same layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Play starts at frame 33; the slowest recorded solution clears about nine seconds later.
constexpr int kSolutionFrames = 720;
// Ten seconds of play after the tap.
constexpr int kTapFrames = 660;

const fs::path kAssets = VORRO_ASSET_DIR;
// On the first stages a stray tap before the first line is meant to leave the stage winnable.
constexpr int kLastGentleStage = 3;

std::string Binary() { return std::string(VORRO_BINARY_DIR) + "/app/vorro"; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder of its own for one run: input, trace, saved data and output.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorro_stage_test_XXXXXX").string();
        // mkdtemp rewrites the X characters in place, so it needs the string's own writable
        // buffer. On failure path stays empty, which SetUp reports and the destructor checks.
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~RunFolder() {
        // The error_code overload keeps a failed clean-up from throwing out of a destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

struct PlayResult {
    // Stays at -1 unless the program exited normally, so a run that never got that far can't look
    // like success.
    int exitCode = -1;
    std::string output;
    std::vector<json> trace;

    // Condenses the trace to its status, merge and death events for failure messages; an event
    // without a frame number is shown as frame -1.
    std::string Story() const {
        std::string story;
        for (const auto& e : trace) {
            const std::string event = e.value("event", "");
            if (event == "status" || event == "merge" || event == "death")
                story += "\n  frame " + std::to_string(e.value("frame", -1)) + ": " + e.dump();
        }
        return story.empty() ? "\n  (no status, merge or death)" : story;
    }
};

// Runs the program once through the shell and blocks until it ends, then reads back what it wrote.
// Trace, output and saved data all go into the given folder, so runs don't see each other's files.
// The folder is taken by reference because a copy would delete it when destroyed.
PlayResult Play(int stage, const fs::path& input, int frames, const RunFolder& folder) {
    const fs::path tracePath = folder.path / "trace.jsonl", outputPath = folder.path / "output.txt";
    std::ostringstream command;
    // The single quotes keep a path with spaces as one argument. The 2>&1 follows the output
    // redirect, so error messages land in the same file.
    command << "'" << Binary() << "' --headless --renderer null --scene VorroStage --stage " << stage << " --input '"
            << input.string() << "' --frames " << frames << " --trace '" << tracePath.string() << "' --data-dir '"
            << (folder.path / "data").string() << "' --assets '" << kAssets.string() << "' > '" << outputPath.string()
            << "' 2>&1";
    PlayResult run;
    const int status = std::system(command.str().c_str());
    // system() returns a wait status, not the exit code: on Linux a program returning 3 gives 768,
    // which WEXITSTATUS turns back into 3.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(outputPath);
    std::ifstream trace(tracePath);
    std::string line;
    while (std::getline(trace, line))
        if (!line.empty()) run.trace.push_back(json::parse(line, nullptr, false));
    return run;
}

json ShippedList() { return json::parse(ReadFile(kAssets / "content" / "stages" / "default.json"), nullptr, false); }

// The shipped stage numbers, 1 to the length of the shipped list.
std::vector<int> ShippedStages() {
    const json list = ShippedList();
    std::vector<int> stages;
    if (list.is_object() && list.contains("StageList") && list["StageList"].is_array())
        for (size_t i = 0; i < list["StageList"].size(); ++i) stages.push_back(static_cast<int>(i) + 1);
    return stages;
}

fs::path SolutionOf(int stage) { return kAssets / "solutions" / ("Stage" + std::to_string(stage) + ".input.json"); }
// The solution that starts with the stray tap below.
fs::path TapFirstSolutionOf(int stage) {
    return kAssets / "solutions" / ("Stage" + std::to_string(stage) + ".tap.input.json");
}

// The top right corner, where no layout puts anything (world about (2.84, 5.23)), at frame 40.
void WriteStrayTap(const fs::path& path) {
    std::ofstream(path) << R"({"screen": [540, 960], "events": [
        {"frame": 40, "type": "mouse_down", "x": 520, "y": 940},
        {"frame": 41, "type": "mouse_up", "x": 520, "y": 940}]})";
}

class StageLayoutTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!fs::exists(Binary())) GTEST_SKIP() << "no program at " << Binary();
        ASSERT_FALSE(folder.path.empty()) << "no temporary folder";
    }
    // Ten seconds of play after a stray tap far from everything.
    PlayResult PlayStrayTap(int stage) {
        const fs::path tap = folder.path / "tap.json";
        WriteStrayTap(tap);
        return Play(stage, tap, kTapFrames, folder);
    }
    RunFolder folder;
};

TEST_P(StageLayoutTest, RecordedSolutionClearsTheStageWithoutAMiss) {
    const int stage = GetParam();
    const fs::path solution = SolutionOf(stage);
    ASSERT_TRUE(fs::exists(solution)) << solution;
    const json script = json::parse(ReadFile(solution), nullptr, false);
    ASSERT_TRUE(script.is_object()) << solution << " is not JSON";
    // An EXPECT, so a wrong screen size is reported and the solution is still played.
    EXPECT_EQ(script.value("screen", json()), json::array({540, 960})) << "the strokes are recorded for 540 x 960";

    const PlayResult run = Play(stage, solution, kSolutionFrames, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool merged = false, cleared = false;
    // Events are read in trace order and the loop stops at the first "Clear". A death after the
    // clear is therefore ignored, and a merge counts only if it came before it.
    for (const auto& e : run.trace) {
        const std::string event = e.value("event", "");
        ASSERT_NE(event, "death") << "a ball died before the clear:" << run.Story();
        merged |= event == "merge";
        if (event == "status" && e.value("value", "") == "Clear") {
            cleared = true;
            break;
        }
    }
    EXPECT_TRUE(merged) << run.Story();
    EXPECT_TRUE(cleared) << "no clear within " << kSolutionFrames << " frames:" << run.Story();
}

TEST_P(StageLayoutTest, ATapFarFromEverythingReleasesTheBallsAndNeverClears) {
    const int stage = GetParam();
    const PlayResult run = PlayStrayTap(stage);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool tapped = false;
    for (const auto& e : run.trace) {
        const std::string event = e.value("event", "");
        tapped |= event == "touch_end";
        EXPECT_NE(event, "merge") << "the stage cleared by itself:" << run.Story();
        if (event == "status") {
            EXPECT_NE(e.value("value", ""), "WillClear") << run.Story();
        }
    }
    EXPECT_TRUE(tapped) << "the tap never reached the stage";
    if (stage > kLastGentleStage) {
        const bool died = std::any_of(run.trace.begin(), run.trace.end(),
                                      [](const json& e) { return e.value("event", "") == "death"; });
        EXPECT_TRUE(died) << "with no line drawn the stage is not lost within " << kTapFrames << " frames:" << run.Story();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageLayoutTest, ::testing::ValuesIn(ShippedStages()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

// The first stages a new player meets, where a tap meant to start the game is likely: the balls it
// releases come to rest alive, and a line drawn afterwards still wins.
class StrayTapTest : public StageLayoutTest {};

TEST_P(StrayTapTest, AfterAStrayTapEveryBallSurvivesAndNothingClears) {
    const int stage = GetParam();
    const PlayResult run = PlayStrayTap(stage);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool tapped = false;
    for (const auto& e : run.trace) {
        const std::string event = e.value("event", "");
        tapped |= event == "touch_end";
        EXPECT_NE(event, "death") << "the tap lost the stage:" << run.Story();
        EXPECT_NE(event, "merge") << "the tap cleared the stage:" << run.Story();
    }
    EXPECT_TRUE(tapped) << "the tap never reached the stage";
}

TEST_P(StrayTapTest, ALineDrawnAfterTheStrayTapClearsTheStage) {
    const int stage = GetParam();
    const fs::path solution = TapFirstSolutionOf(stage);
    ASSERT_TRUE(fs::exists(solution)) << solution;
    const json script = json::parse(ReadFile(solution), nullptr, false);
    ASSERT_TRUE(script.is_object() && script.contains("events")) << solution << " is not an input file";
    // It starts with the stray tap itself: a press and a release at the same place.
    const auto& events = script["events"];
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].value("type", ""), "mouse_down");
    EXPECT_EQ(events[1].value("type", ""), "mouse_up");
    EXPECT_EQ(events[0].value("x", 0.0), events[1].value("x", -1.0));
    EXPECT_EQ(events[0].value("y", 0.0), events[1].value("y", -1.0));

    const PlayResult run = Play(stage, solution, kSolutionFrames, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int strokesEnded = 0, strokesBeforeMerge = 0;
    bool cleared = false;
    for (const auto& e : run.trace) {
        const std::string event = e.value("event", "");
        ASSERT_NE(event, "death") << "a ball died before the clear:" << run.Story();
        if (event == "touch_end") ++strokesEnded;
        if (event == "merge" && strokesBeforeMerge == 0) strokesBeforeMerge = strokesEnded;
        if (event == "status" && e.value("value", "") == "Clear") {
            cleared = true;
            break;
        }
    }
    EXPECT_TRUE(cleared) << "no clear within " << kSolutionFrames << " frames:" << run.Story();
    EXPECT_GE(strokesBeforeMerge, 2) << "the stage cleared before a line followed the tap:" << run.Story();
}

INSTANTIATE_TEST_SUITE_P(FirstStages, StrayTapTest, ::testing::Range(1, kLastGentleStage + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

// The layout numbers and backgrounds the game downloads, and those a stage scene played alone uses.
TEST(StageListTest, EveryListedLayoutShipsWithASolutionAndTheDebugListMatches) {
    const json list = ShippedList();
    ASSERT_TRUE(list.contains("StageList"));
    const auto& stages = list["StageList"];
    ASSERT_EQ(stages.size(), ShippedStages().size());
    ASSERT_GE(stages.size(), 24u);
    for (size_t i = 0; i < stages.size(); ++i) {
        const int frame = stages[i].value("StageFrameNo", 0);
        EXPECT_EQ(frame, static_cast<int>(i) + 1) << "entry " << i;
        EXPECT_TRUE(fs::exists(kAssets / "resources" / "Stages" / ("Stage" + std::to_string(frame) + ".prefab.json")))
            << "layout " << frame;
        EXPECT_TRUE(fs::exists(SolutionOf(frame))) << "solution of layout " << frame;
    }

    const json scene = json::parse(ReadFile(kAssets / "scenes" / "VorroStage.scene.json"), nullptr, false);
    ASSERT_TRUE(scene.is_object() && scene.contains("entiks"));
    json debugList;
    std::vector<const json*> nodes{&scene["entiks"]};
    while (!nodes.empty() && debugList.is_null()) {
        const json* node = nodes.back();
        nodes.pop_back();
        if (node->is_object() && node->contains("_DebugStageDataList")) debugList = (*node)["_DebugStageDataList"];
        if (node->is_structured())
            for (const auto& child : *node) nodes.push_back(&child);
    }
    ASSERT_TRUE(debugList.is_array()) << "the stage scene has no debug stage list";
    ASSERT_EQ(debugList.size(), stages.size());
    const std::map<std::string, int> locations{{"Wood", 0}, {"Paper", 1}, {"WallPaper", 2},
                                               {"Plaid", 3}, {"Cork", 4},  {"Dot", 5}};
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(debugList[i].value("StageFrameNo", 0), stages[i].value("StageFrameNo", -1)) << "entry " << i;
        const auto location = locations.find(debugList[i].value("LocationType", ""));
        ASSERT_NE(location, locations.end()) << "entry " << i;
        EXPECT_EQ(location->second, stages[i].value("LocationType", -1)) << "background of entry " << i;
    }
}

}  // namespace
