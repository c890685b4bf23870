// The --ads and --ad-preview options, through the program itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerRun.h"

namespace {

using vorro_test::PlayerRun;
using vorro_test::RunResult;

// Keeps trace order, so the tests can compare whole sequences. value() supplies an empty string
// for a missing field, which lets lines of other events pass through without throwing.
std::vector<std::string> AdOutcomes(const RunResult& r, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& line : r.trace)
        if (line.value("event", "") == "ad" && line.value("kind", "") == kind)
            out.push_back(line.value("outcome", ""));
    return out;
}

// The close button of a card on a 750 x 1334 screen: 96 units square, 24 in from the right, 20
// down.
constexpr const char* kTaps = R"({"screen": [750, 1334], "events": [
    {"frame": 60,  "type": "mouse_down", "x": 678, "y": 1266},
    {"frame": 61,  "type": "mouse_up",   "x": 678, "y": 1266},
    {"frame": 120, "type": "mouse_down", "x": 678, "y": 1266},
    {"frame": 121, "type": "mouse_up",   "x": 678, "y": 1266},
    {"frame": 200, "type": "mouse_down", "x": 375, "y": 667},
    {"frame": 201, "type": "mouse_up",   "x": 375, "y": 667},
    {"frame": 300, "type": "mouse_down", "x": 678, "y": 1266},
    {"frame": 301, "type": "mouse_up",   "x": 678, "y": 1266}]})";

// The taps count y from the bottom of the screen, so the close button's centre is x = 750 - 24 -
// 48 = 678 and y = 1334 - 20 - 48 = 1266. The tap at frame 200 hits the middle of the rewarded
// card, which gives "clicked", and the one at 300 closes it after the reward.
TEST(AdOptionsTest, ScriptedTapsCloseAnInterstitialAndARewardedCardOverAStage) {
    PlayerRun run;
    // Written before the run, which reads it through --input.
    run.Write("taps.json", kTaps);
    RunResult r = run.Run(
        "--headless --renderer null --scene VorroStage --size 750x1334 --frames 330 --ads quick "
        "--ad-preview banner,interstitial,rewarded --input taps.json --trace trace.jsonl");
    // Stops the test here on a failed run, printing the program's output, since the later checks
    // rely on its trace.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(AdOutcomes(r, "banner"), (std::vector<std::string>{"requested", "shown", "loaded"}));
    // The tap at frame 60 comes before the interstitial's countdown has run out: no close yet.
    EXPECT_EQ(AdOutcomes(r, "interstitial"),
              (std::vector<std::string>{"requested", "loaded", "displayed", "closed"}));
    EXPECT_EQ(AdOutcomes(r, "rewarded"),
              (std::vector<std::string>{"requested", "loaded", "displayed", "clicked", "reward",
                                        "closed-rewarded"}));
    // Closing happens on the release at frame 121, not on the press at 120.
    for (const auto& line : r.trace)
        if (line.value("event", "") == "ad" && line.value("outcome", "") == "closed")
            EXPECT_EQ(line["frame"], 121);
    // Every press and release, the closing taps' included, landed on the ads, not on the stage.
    int touches = 0;
    for (const auto& line : r.trace) {
        std::string event = line.value("event", "");
        if (event != "touch_began" && event != "touch_end") continue;
        ++touches;
        EXPECT_TRUE(line.value("onUGUI", false)) << line.dump();
    }
    // Four taps, each with a press and a release. Without this count the loop above would also
    // pass on a trace holding no touches at all.
    EXPECT_EQ(touches, 8);
}

// Each run passes one bad value and must end with exit code 2 and a message naming the option.
// Only part of each message is matched, so the rest of its wording may change.
TEST(AdOptionsTest, BadModesAndKindsAreRefusedWithAClearMessage) {
    PlayerRun run;
    RunResult mode = run.Run("--headless --frames 1 --ads sometimes");
    EXPECT_EQ(mode.exitCode, 2);
    EXPECT_NE(mode.output.find("--ads must be one of"), std::string::npos) << mode.output;
    RunResult kind = run.Run("--headless --frames 1 --ad-preview popup");
    EXPECT_EQ(kind.exitCode, 2);
    EXPECT_NE(kind.output.find("--ad-preview takes"), std::string::npos) << kind.output;
    RunResult help = run.Run("--help");
    EXPECT_NE(help.output.find("--ads"), std::string::npos);
    EXPECT_NE(help.output.find("fail-N"), std::string::npos);
    EXPECT_NE(help.output.find("--ad-preview"), std::string::npos);
}

// With fail-3 the trace must hold three failed loads before the interstitial appears, all within
// 200 frames. No input is given, so nothing taps the card closed and "displayed" remains the last
// outcome.
TEST(AdOptionsTest, FailingLoadsAreRetriedUntilThePreviewShows) {
    PlayerRun run;
    RunResult r = run.Run(
        "--headless --renderer null --scene VorroStage --size 750x1334 --frames 200 --ads fail-3 "
        "--ad-preview interstitial --trace trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto outcomes = AdOutcomes(r, "interstitial");
    int failures = 0;
    // The comparison adds 1 for a failed load and 0 for any other outcome.
    for (const auto& o : outcomes) failures += o == "load-failed";
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(outcomes.back(), "displayed");
}

}  // namespace
