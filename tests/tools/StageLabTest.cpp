// The stage lab: its scripts move strokes as a shaky hand would, its frozen copy stops every
// moving part, and its measures come from the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/stage-lab/FrozenAssets.h"
#include "tools/stage-lab/StageLab.h"
#include "tools/stage-lab/StageSurvey.h"

namespace {

namespace fs = std::filesystem;
using namespace vorro_lab;

const std::string kAssets = VORRO_ASSET_DIR;
std::string Binary() { return std::string(VORRO_BINARY_DIR) + "/app/vorro"; }

// Goes through a real file because InputScript::Load takes a path. The file has a fixed name in
// the shared temporary folder and is removed again once it is loaded. If loading fails the result
// is an empty script, so the caller's stroke count check reports it instead of an empty optional
// being read.
InputScript TwoStrokes() {
    const fs::path path = fs::temp_directory_path() / "vorro_lab_two_strokes.json";
    std::ofstream(path) << R"({"screen": [540, 960], "events": [
        {"frame": 1, "type": "mouse_move", "x": 10, "y": 10},
        {"frame": 40, "type": "mouse_down", "x": 100, "y": 500}, {"frame": 41, "type": "mouse_move", "x": 110, "y": 500},
        {"frame": 42, "type": "mouse_up", "x": 110, "y": 500},
        {"frame": 45, "type": "mouse_down", "x": 300, "y": 400}, {"frame": 46, "type": "mouse_up", "x": 300, "y": 400}]})";
    auto script = InputScript::Load(path.string());
    fs::remove(path);
    return script.value_or(InputScript{});
}

TEST(InputScriptTest, StrokesAreTheFingersAndShiftsKeepThemApartInTime) {
    const InputScript script = TwoStrokes();
    // The count includes the lone mouse_move at frame 1, which has no press, so index 0 is the
    // hover and the drawn strokes are 1 and 2. The three lists passed to Shifted below use the
    // same indexes: x offsets, y offsets, then frame offsets.
    ASSERT_EQ(script.strokes().size(), 3u);  // the hover, then two strokes
    EXPECT_EQ(script.DrawnStrokes(), 2);

    // The last stroke moved 6 frames earlier would start before the one before it ends.
    const InputScript shifted = script.Shifted({0, 10, 0}, {0, -10, 5}, {0, 0, -6});
    // Stroke 1 was pressed at (100, 500); offsets of 10 and -10 put its first event at (110, 490).
    EXPECT_FLOAT_EQ(shifted.strokes()[1].events[0].x, 110.0f);
    EXPECT_FLOAT_EQ(shifted.strokes()[1].events[0].y, 490.0f);
    // Stroke 2 starts at frame 45, and 6 frames earlier would be 39, but stroke 1 is not released
    // until frame 42. The start is held at 43, the first frame after that release.
    EXPECT_EQ(shifted.strokes()[2].FirstFrame(), 43);
    EXPECT_FLOAT_EQ(shifted.strokes()[2].events[0].y, 405.0f);
}

TEST(FrozenAssetsTest, EveryKindOfMoverIsStoppedAndTheRestIsKept) {
    nlohmann::json layout = nlohmann::json::parse(R"({"name": "S", "children": [
        {"name": "Spin", "components": [{"type": "RotationController", "SpeedZ": 70}]},
        {"name": "Lift", "components": [{"type": "MoveAlongPositionsController", "_Positions": [[0, 0, 0], [1, 0, 0]]},
                                        {"type": "StagePartStarter", "_Poses": [1, 0]}]},
        {"name": "Push", "components": [{"type": "MoveRigidbodyAlongPositionsController", "_Positions": [[0, 0, 0], [2, 0, 0]]}]},
        {"name": "Ledge", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]})");
    // Freeze edits the layout in place and its result tells whether it found something to stop, so
    // the checks below read the same object that was passed in.
    EXPECT_TRUE(FrozenAssets::Freeze(layout));
    const auto& c = layout["children"];
    // A spinner is stopped by a zero speed, while the path movers and the part starter are stopped
    // by emptying their lists. The components themselves stay where they were, so the indexes
    // still match the input.
    EXPECT_EQ(c[0]["components"][0]["SpeedZ"], 0.0);
    EXPECT_TRUE(c[1]["components"][0]["_Positions"].empty());
    EXPECT_TRUE(c[1]["components"][1]["_Poses"].empty());
    EXPECT_TRUE(c[2]["components"][0]["_Positions"].empty());
    EXPECT_EQ(c[3]["components"][0]["size"], nlohmann::json::array({1, 1}));

    // A layout with only a collider has nothing to stop, and Freeze must say so by returning
    // false.
    nlohmann::json still = nlohmann::json::parse(R"({"children": [{"components": [{"type": "BoxCollider2D"}]}]})");
    EXPECT_FALSE(FrozenAssets::Freeze(still));
}

TEST(StageSurveyTest, NamesTheMechanicsOfAShippedLayout) {
    const StageSurvey s = StageSurvey::Of(kAssets, 26);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.balls, 2);
    EXPECT_EQ(s.needles, 2);
    EXPECT_EQ(s.spinners, 1);
    EXPECT_TRUE(s.HasMovingParts());
    // Layout 25 guards against a survey that reports moving parts everywhere, and 9999 checks that
    // a layout which does not exist comes back as not found.
    EXPECT_FALSE(StageSurvey::Of(kAssets, 25).HasMovingParts());
    EXPECT_FALSE(StageSurvey::Of(kAssets, 9999).found);
}

// Stage 13's floor must carry the cup to the balls: frozen, its solution fails.
TEST(StageLabTest, MeasuresAStageInTheProgramAndItsFrozenPartsMatter) {
    if (!fs::exists(Binary())) GTEST_SKIP() << "no program at " << Binary();
    LabRunner runner(Binary(), kAssets, 4);
    LabOptions options;
    // One stage keeps the run short, since the measuring plays the real program; the open sample
    // count set here must come back as openTotal.
    options.stages = {13};
    options.openSamples = 4;
    const auto reports = StageLab(runner, options).Measure();
    ASSERT_EQ(reports.size(), 1u);
    const StageReport& r = reports[0];
    EXPECT_TRUE(r.SolutionClears()) << r.solution.Describe();
    EXPECT_TRUE(r.NothingLoses()) << r.nothing.Describe();
    EXPECT_EQ(r.strokes, 1);
    EXPECT_EQ(r.robustTotal, 8);
    EXPECT_EQ(r.openTotal, 4);
    // Whether the frozen copy was played is asserted first, because a result that was never filled
    // in could pass for a failed clear.
    ASSERT_TRUE(r.frozenChecked);
    EXPECT_FALSE(r.frozen.Cleared()) << r.frozen.Describe();
    // Only the start of the row is compared: stage 13, one stroke, a clear. What follows the @ is
    // left open, so a small change in timing does not break the test.
    EXPECT_NE(StageLab::Table(reports, false).find("| 13 | 1 | clear @"), std::string::npos);
}

}  // namespace
