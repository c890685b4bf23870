// A whole scripted play through the real scenes, from the consent scene to two cleared stages,
// read back from the analytics files as a developer would read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/data/AppConfigReader.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "platform/analytics/AppAnalyticsService.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "tests/game/flow/FlowWorld.h"
#include "tests/platform/analytics/AnalyticsFiles.h"

namespace {

using json = nlohmann::ordered_json;
using vorro_test::FlowWorld;

// The player's answer, stored as an earlier launch would have stored it.
void StoreAnswer(const std::filesystem::path& data, bool approved) {
    // This runtime lives only for this call, so it is gone again before Play launches the world.
    // The world itself is already built by then, because its data path is what the caller passes
    // in.
    engine::Runtime runtime;
    // The path has to be set before the answer is stored, so that the answer belongs to the data
    // directory of the world under test.
    engine::Application::set_persistentDataPath(data.string());
    if (approved) Qv::PTT::PrivacyTrackingConsentPrefs::ApproveTracking();
    else Qv::PTT::PrivacyTrackingConsentPrefs::DisapproveTracking();
    Qv::PTT::PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
}

// First launch: the start-up events, then stages 1 and 2 started by a tap and cleared by
// drawing their recorded solutions.
void Play(FlowWorld& world) {
    // A failed ASSERT in here returns from Play but not from the test that called it, so that test
    // goes on to its own checks. Look at the first failure reported, as later ones may only follow
    // from it.
    world.Launch();
    // The shipped configuration, whatever an earlier test of this program left held.
    ZoLib::AppConfigReader::Instance().SetConfigForTests(ZoLib::AppConfigReader::Load());
    for (int stage : {1, 2}) {
        ASSERT_TRUE(world.WaitForStage(stage)) << "stage " << stage;
        world.TapStage();
        ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing; }));
        // The value returned is a frame number. The wait below needs both the frame counter to be
        // past it and the stage to be marked clear, so a clear flag that is set early does not end
        // the wait.
        long long end = world.DrawSolution(stage);
        ASSERT_TRUE(world.RunUntil([&] { return world.Frame() > end && App::Core::UserDataHelper::IsClear(stage); }))
            << "stage " << stage << " not cleared by its solution";
    }
    // Stage 3 is reached but not tapped, which is why the expected events stop at the end of stage
    // 2.
    ASSERT_TRUE(world.WaitForStage(3));
}

// With the error code overload, a directory that cannot be opened gives an empty list instead of
// an exception.
std::vector<std::filesystem::path> AnalyticsFiles(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(data / "Analytics", ec)) files.push_back(entry.path());
    return files;
}

// Order and duplicates are kept, because the tests compare the sequence of events and not just
// which ones occur.
std::vector<std::string> Names(const std::vector<json>& lines) {
    std::vector<std::string> names;
    for (const auto& l : lines) names.push_back(l["name"]);
    return names;
}

TEST(AnalyticsPlay, AnOptedOutPlayerLeavesNoAnalyticsRecordAnywhere) {
    FlowWorld world;
    StoreAnswer(world.data.path(), false);
    Play(world);
    EXPECT_FALSE(vorro_platform::CustomEventService::Current().isTracking());
    EXPECT_TRUE(vorro_platform::CustomEventService::Current().records().empty());
    EXPECT_TRUE(vorro_platform::DesignEventService::Current().records().empty());
    EXPECT_TRUE(vorro_platform::AppAnalyticsService::Current().records().empty());
    // An analytics file may exist after an opted-out play as long as it holds no record. If the
    // directory was never made, the loop has nothing to check.
    for (const auto& file : AnalyticsFiles(world.data.path()))
        EXPECT_TRUE(vorro_test::LeftNoRecord(file)) << file << " holds a record";
}

TEST(AnalyticsPlay, AnOptedInPlayLeavesTheCataloguesEventsInOrder) {
    FlowWorld world;
    StoreAnswer(world.data.path(), true);
    Play(world);
    auto analytics = world.data.path() / "Analytics";
    // Ten lines are expected: two from the launch, then four for each of the two cleared stages.
    auto custom = vorro_test::ReadJsonLines(analytics / vorro_platform::CustomEventService::kFileName);
    // Stage by stage: the first start ever, every start, the first clear ever, every clear.
    EXPECT_EQ(Names(custom), (std::vector<std::string>{"dl_version", "remote_setting", "level_start", "game_start",
                                                       "level_complete", "game_end", "level_start", "game_start",
                                                       "level_complete", "game_end"}))
        << "stage 3 is waiting for its first touch, so it has not started";
    ASSERT_GE(custom.size(), 6u);
    EXPECT_EQ(custom[0]["parameters"], json({{"dl_version", "1.0.0"}}));
    EXPECT_EQ(custom[1]["parameters"],
              json({{"sheet_name", "a"}, {"test_name", "flow_test"}, {"interstitial_start_count", 3},
                    {"interstitial_interval_count", 3}, {"first_review_stage", 3}, {"review_frequency", 4},
                    {"show_skip_count", 999}}));
    json inGame = {{"level_index", 1}, {"dl_version", "1.0.0"}, {"version", "1.0.0"}, {"test_name", "flow_test"}};
    EXPECT_EQ(custom[2]["parameters"], inGame);
    // An ordered_json object keeps its insertion order and compares in that order. The new key
    // therefore goes last, and the event has to carry its parameters in the same sequence to be
    // equal.
    json withMode = inGame;
    withMode["game_mode"] = "VorroStage";
    EXPECT_EQ(custom[3]["parameters"], withMode);
    EXPECT_EQ(custom[4]["parameters"], inGame);
    EXPECT_EQ(custom[5]["parameters"], withMode);
    EXPECT_EQ(custom[7]["parameters"]["level_index"], 2);

    auto design = vorro_test::ReadJsonLines(analytics / vorro_platform::DesignEventService::kFileName);
    auto names = Names(design);
    // This matches a whole id, not a part of one.
    auto has = [&](const std::string& id) { return std::find(names.begin(), names.end(), id) != names.end(); };
    // A design event id joins the event name, a colon, and one parameter as key and value. The
    // custom event's show_skip_count of 999 thus shows up as remote_setting:show_skip_count_999.
    // The list is a sample of ids, not the full set.
    for (const char* id : {"remote_setting:sheet_name_a", "remote_setting:show_skip_count_999", "level_start:level_index_1",
                           "game_start:level_index_1", "game_start:game_mode_VorroStage", "game_end:level_index_2",
                           "level_complete:test_name_flow_test"})
        EXPECT_TRUE(has(id)) << id;
    EXPECT_FALSE(has("dl_version")) << "the one-pair form sends no design event";
    // After the remote settings the A/B test name goes with every design event.
    for (const auto& line : design) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. For game_start:level_index_1 it gives npos, which is not 0, and the line is
        // checked.
        if (line["name"].get<std::string>().rfind("remote_setting:", 0) != 0) {
            EXPECT_EQ(line["parameters"]["custom01"], "flow_test") << line["name"];
        }
    }
    EXPECT_TRUE(vorro_test::LeftNoRecord(analytics / vorro_platform::AppAnalyticsService::kFileName))
        << "the game sends the app-analytics service nothing";
}

}  // namespace
