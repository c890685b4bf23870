/*
 * Drives three analytics services through one fixture and checks what each keeps in memory and
 * what it writes under the Analytics folder. Each test gets a temporary data folder and a fresh
 * Runtime, reaches the services through Current(), sets their tracking switches, sends events and
 * reads the records or the JSON Lines files back. The switches have to be on before an event is
 * sent, because an event refused at the call is not replayed later. The design service also needs
 * Initialize() before its first event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/analytics/AppAnalyticsService.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/platform/analytics/AnalyticsFiles.h"

namespace vorro_platform {
namespace {

using json = nlohmann::ordered_json;
using vorro_test::LeftNoRecord;
using vorro_test::ReadJsonLines;

// The folder is declared before the runtime, so it is destroyed after it and still exists while
// the runtime shuts down.
class AnalyticsServicesTest : public ::testing::Test {
protected:
    // Runs after both members are built, so the path is set while this test's Runtime is alive and
    // before any service is asked to write.
    AnalyticsServicesTest() { engine::Application::set_persistentDataPath(data.path().string()); }

    // Only builds the path. Nothing creates the folder here, so a test can still tell that a
    // service never made it.
    std::filesystem::path FileOf(const char* name) const { return data.path() / "Analytics" / name; }
    // Everything each service offers, with tracking as it stands.
    void SendEverything() {
        // With tracking on, one call of this method gives 2 custom, 4 design and 3 app records.
        // The tests count on these numbers, so a new event here changes their expected sizes.
        auto& custom = CustomEventService::Current();
        custom.CustomEvent("plain");
        custom.CustomEvent("with", {{"level_index", 3}});
        auto& design = DesignEventService::Current();
        // Has to come before the design events, which are dropped until the service is
        // initialised.
        design.Initialize();
        // Makes no record of its own. It is set before the events so that they carry it as
        // custom01.
        design.SetCustomDimension01("ab");
        design.AddDesignEvent("game_start:level_index_3");
        design.AddDesignEvent("score", 2.5f);
        design.AddProgressionEvent(DesignEventService::ProgressionStatus::Start, "stage3");
        // The only progression event with a score. The Start event above leaves it out, which lets
        // a test tell an absent score from a given one.
        design.AddProgressionEvent(DesignEventService::ProgressionStatus::Complete, "stage3", 40);
        auto& app = AppAnalyticsService::Current();
        app.LogEvent("app_event", {{"k", "v"}});
        app.SetUserProperty("skin", "red");
        app.SetCurrentScreen("Title");
    }

    vorro_test::TempFolder data;
    engine::Runtime runtime;
};

// No switch is touched, so this fixes the default: a fresh service has to be opted in before it
// records.
TEST_F(AnalyticsServicesTest, TrackingStartsOffAndRecordsNothingAnywhere) {
    SendEverything();
    EXPECT_TRUE(CustomEventService::Current().records().empty());
    EXPECT_TRUE(DesignEventService::Current().records().empty());
    EXPECT_TRUE(AppAnalyticsService::Current().records().empty());
    // Stronger than finding empty files: even the folder must not have been created.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Analytics"));
}

TEST_F(AnalyticsServicesTest, OptedOutSwitchesLeaveEveryFileEmpty) {
    // What an opt-out sets, after a time of being opted in.
    auto& custom = CustomEventService::Current();
    // One event is really recorded first, then wiped from memory and disk. Anything found at the
    // end must therefore come from after the opt-out.
    custom.SetEnabled(true);
    custom.CustomEvent("before");
    custom.ClearRecords();
    std::filesystem::remove(FileOf(CustomEventService::kFileName));
    custom.SetEnabled(false);
    custom.SetDeviceStats(false);
    custom.SetLimitUserTracking(true);
    custom.SetStartOnNextLaunch(false);
    // The design and app services were never switched on here, so for them this checks that an
    // explicit off behaves like the default.
    DesignEventService::Current().SetEnabledEventSubmission(false);
    AppAnalyticsService::Current().SetAnalyticsCollectionEnabled(false);

    SendEverything();
    // LeftNoRecord accepts a missing file as well as an empty one, so a service may create its
    // file as long as it writes nothing to it.
    EXPECT_TRUE(LeftNoRecord(FileOf(CustomEventService::kFileName)));
    EXPECT_TRUE(LeftNoRecord(FileOf(DesignEventService::kFileName)));
    EXPECT_TRUE(LeftNoRecord(FileOf(AppAnalyticsService::kFileName)));
    EXPECT_TRUE(custom.records().empty());
}

// The limit overrides the enabled switch, and lifting it is enough to resume without enabling
// again.
TEST_F(AnalyticsServicesTest, LimitUserTrackingAloneStopsCustomEvents) {
    auto& custom = CustomEventService::Current();
    custom.SetEnabled(true);
    custom.SetLimitUserTracking(true);
    custom.CustomEvent("x");
    EXPECT_FALSE(custom.isTracking());
    EXPECT_TRUE(custom.records().empty());
    custom.SetLimitUserTracking(false);
    custom.CustomEvent("x");
    // One record from two calls: the event sent under the limit was dropped, not held back until
    // the limit was lifted.
    EXPECT_EQ(custom.records().size(), 1u);
}

// Each service has its own switch, and all three go on before anything is sent.
TEST_F(AnalyticsServicesTest, TrackingOnWritesOneJsonLinePerEventInEachServicesFile) {
    CustomEventService::Current().SetEnabled(true);
    DesignEventService::Current().SetEnabledEventSubmission(true);
    AppAnalyticsService::Current().SetAnalyticsCollectionEnabled(true);
    SendEverything();

    auto custom = ReadJsonLines(FileOf(CustomEventService::kFileName));
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0]["name"], "plain");
    // An event without parameters still writes an empty object, so a reader can rely on the field
    // being there.
    EXPECT_EQ(custom[0]["parameters"], json::object());
    EXPECT_EQ(custom[1]["name"], "with");
    EXPECT_EQ(custom[1]["parameters"], json({{"level_index", 3}}));
    // Device data is left out unless SetDeviceStats turns it on.
    EXPECT_FALSE(custom[1].contains("device"));
    // {"time":"2026-12-24T20:51:03.120Z","name":...,"parameters":...}, in that order.
    std::vector<std::string> fields;
    // ordered_json keeps the order of the file. The default json type would sort the keys to name,
    // parameters, time and hide a wrong order.
    for (auto& [field, value] : custom[1].items()) fields.push_back(field);
    EXPECT_EQ(fields, (std::vector<std::string>{"time", "name", "parameters"}));
    ASSERT_TRUE(custom[0]["time"].is_string());
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24, so a stamp
    // without milliseconds would fail.
    EXPECT_EQ(custom[0]["time"].get<std::string>().size(), 24u);
    EXPECT_EQ(custom[0]["time"].get<std::string>().back(), 'Z');

    auto design = ReadJsonLines(FileOf(DesignEventService::kFileName));
    // Two design and two progression events. Setting the dimension adds no line.
    ASSERT_EQ(design.size(), 4u);
    EXPECT_EQ(design[0]["name"], "game_start:level_index_3");
    // Objects of ordered_json compare with their key order, so category has to come before
    // custom01 in the file too.
    EXPECT_EQ(design[0]["parameters"], json({{"category", "design"}, {"custom01", "ab"}}));
    // 2.5 has an exact binary form, so going from float through text to double loses nothing and
    // plain equality works.
    EXPECT_EQ(design[1]["parameters"]["value"], 2.5);
    EXPECT_EQ(design[2]["name"], "Start:stage3");
    EXPECT_FALSE(design[2]["parameters"].contains("score"));
    EXPECT_EQ(design[3]["name"], "Complete:stage3");
    EXPECT_EQ(design[3]["parameters"],
              json({{"category", "progression"}, {"status", "Complete"}, {"progression01", "stage3"}, {"score", 40}, {"custom01", "ab"}}));

    auto app = ReadJsonLines(FileOf(AppAnalyticsService::kFileName));
    ASSERT_EQ(app.size(), 3u);
    EXPECT_EQ(app[0]["name"], "app_event");
    EXPECT_EQ(app[1]["parameters"], json({{"name", "skin"}, {"value", "red"}}));
    EXPECT_EQ(app[2]["name"], "screen_view");
    EXPECT_EQ(app[2]["parameters"]["screen_name"], "Title");

    // Memory holds the same.
    EXPECT_EQ(CustomEventService::Current().records().size(), 2u);
    // Index 3 is the Complete event, the last of the four, matching design[3] read from the file.
    EXPECT_EQ(DesignEventService::Current().records()[3].parameters["score"], 40);
}

// The first runtime stays alive around the inner block, and the file must keep its line when a
// second one writes to the same path.
TEST_F(AnalyticsServicesTest, ALaterRuntimeAppendsToTheSameFile) {
    CustomEventService::Current().SetEnabled(true);
    CustomEventService::Current().CustomEvent("first");
    {
        engine::Runtime second;
        // The path and the opt-in are given again for the second runtime before it sends its
        // event.
        engine::Application::set_persistentDataPath(data.path().string());
        CustomEventService::Current().SetEnabled(true);
        CustomEventService::Current().CustomEvent("second");
    }
    auto lines = ReadJsonLines(FileOf(CustomEventService::kFileName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsServicesTest, DeviceStatsTravelBesideTheParameters) {
    auto& custom = CustomEventService::Current();
    custom.SetEnabled(true);
    custom.SetDeviceStats(true);
    // The parameter is named platform on purpose: device data merged into the parameters could
    // overwrite it or add keys, and the exact comparison below would catch both.
    custom.CustomEvent("e", {{"platform", "the game's own"}});
    auto lines = ReadJsonLines(FileOf(CustomEventService::kFileName));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["parameters"], json({{"platform", "the game's own"}}));
    EXPECT_EQ(lines[0]["device"]["app_version"], engine::Application::version());
}

TEST_F(AnalyticsServicesTest, NullValuesAndOddTextAreKept) {
    auto& custom = CustomEventService::Current();
    custom.SetEnabled(true);
    // The bytes FF FE are not valid UTF-8, which the JSON library by default refuses to write with
    // an exception. The quote and the newline need escaping, or the record would break into two
    // lines.
    custom.CustomEvent("e", {{"nothing", nullptr}, {"quote", "a\"b\n"}, {"bad", std::string("\xff\xfe")}});
    auto lines = ReadJsonLines(FileOf(CustomEventService::kFileName));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["parameters"]["nothing"].is_null());
    EXPECT_EQ(lines[0]["parameters"]["quote"], "a\"b\n");
    // Only the type is checked, since the invalid bytes cannot come back unchanged in valid JSON.
    EXPECT_TRUE(lines[0]["parameters"]["bad"].is_string());
}

TEST_F(AnalyticsServicesTest, DesignEventsWaitForInitialiseAndASecondInitialiseIsHarmless) {
    auto& design = DesignEventService::Current();
    design.SetEnabledEventSubmission(true);
    // Capturing starts before the early event, because the message is logged during that call.
    engine::LogCapture log;
    design.AddDesignEvent("early");
    EXPECT_TRUE(design.records().empty());
    EXPECT_TRUE(log.Contains("not initialised"));
    design.Initialize();
    design.Initialize();
    EXPECT_TRUE(design.isInitialized());
    // Both calls are counted, although the second leaves the service just as usable.
    EXPECT_EQ(design.initializeCalls(), 2);
    design.AddDesignEvent("late");
    // One record, not two: the early event was not queued for Initialize() to send.
    ASSERT_EQ(design.records().size(), 1u);
    EXPECT_EQ(design.records()[0].name, "late");
}

TEST_F(AnalyticsServicesTest, CustomDimensionsAreKeptPerNumber) {
    auto& design = DesignEventService::Current();
    // No Initialize() is needed to set or read dimensions. An unset one gives an empty optional,
    // not an empty string.
    EXPECT_FALSE(design.customDimension(1).has_value());
    design.SetCustomDimension01("a");
    design.SetCustomDimension02("b");
    design.SetCustomDimension03("c");
    // Setting number 2 again replaces its value and leaves 1 and 3 alone.
    design.SetCustomDimension02("b2");
    EXPECT_EQ(design.customDimension(1), "a");
    EXPECT_EQ(design.customDimension(2), "b2");
    EXPECT_EQ(design.customDimension(3), "c");
    // A number without a dimension reads as unset instead of failing.
    EXPECT_FALSE(design.customDimension(4).has_value());
}

TEST_F(AnalyticsServicesTest, AnUnwritableDataFolderStillRecordsInMemory) {
    auto blocker = data.path() / "blocker";
    // A regular file at this path means no folder can be made there, so opening a file below it
    // fails on any platform, whatever the user's rights.
    std::ofstream(blocker) << "a file where a folder should be";
    auto& custom = CustomEventService::Current();
    custom.recorder().set_file(blocker / "custom_events.jsonl");
    custom.SetEnabled(true);
    engine::LogCapture log;
    custom.CustomEvent("a");
    custom.CustomEvent("b");
    EXPECT_EQ(custom.records().size(), 2u);
    int warnings = 0;
    // Each matching line adds 1. Two failed writes must give one warning in total, so a bad folder
    // does not flood the log.
    for (const auto& line : log.Lines()) warnings += line.find("kept in memory only") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace vorro_platform
