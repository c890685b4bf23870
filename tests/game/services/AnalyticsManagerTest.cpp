/*
 * Checks what one call to the analytics manager turns into at each service and in the log. An
 * event with key and value lists becomes one custom event holding a dictionary plus design events
 * named after its pairs, the single-parameter form reaches the custom events alone, and game
 * progress goes to the design events alone. Screen names are kept as a stack and written to the
 * log. The fixture switches the services on, and their records pile up until cleared, so tests
 * that send several cases clear them in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/services/AnalyticsEventKey.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParamKey.h"
#include "game/services/GameAnalyticsHelper.h"
#include "platform/analytics/AppAnalyticsService.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "tests/engine/storage/TempFolder.h"

namespace ZoLib {
namespace {

// Parameters keep the order they were sent in, so comparisons are order-sensitive.
using json = nlohmann::ordered_json;
using vorro_platform::AppAnalyticsService;
using vorro_platform::CustomEventService;
using vorro_platform::DesignEventService;

// A manager on a scene object with every service tracking, as after an opt-in.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    AnalyticsManagerTest() {
        // Set before the manager is created, so anything it stores under this path goes to the
        // temporary folder.
        engine::Application::set_persistentDataPath(data.path().string());
        runtime.CreateScene("Root");
        manager = engine::Entik::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        CustomEventService::Current().SetEnabled(true);
        design().SetEnabledEventSubmission(true);
        design().Initialize();
        AppAnalyticsService::Current().SetAnalyticsCollectionEnabled(true);
    }
    // The priority list is static and would carry over into the next test, changing its design
    // event names.
    ~AnalyticsManagerTest() override { GameAnalyticsHelper::SubCategoryPriority.clear(); }

    static DesignEventService& design() { return DesignEventService::Current(); }
    static const std::vector<vorro_platform::AnalyticsRecord>& custom() { return CustomEventService::Current().records(); }
    static std::vector<std::string> DesignNames() {
        std::vector<std::string> names;
        for (const auto& r : design().records()) names.push_back(r.name);
        return names;
    }
    std::vector<std::string> ManagerLines() const {
        std::vector<std::string> lines;
        for (const auto& l : log.Lines())
            if (l.find("AnalyticsManager ==== ") != std::string::npos || l.find(" ==== SetScreen: ") != std::string::npos)
                lines.push_back(l);
        return lines;
    }

    // Declared before the runtime and so destroyed after it, which keeps the folder in place while
    // the runtime shuts down.
    vorro_test::TempFolder data;
    engine::Runtime runtime;
    AnalyticsManager* manager = nullptr;
    engine::LogCapture log;
};

// These texts are what gets sent, so a changed one must fail a test. Name and text needn't match:
// ResultCoin holds coin.
TEST_F(AnalyticsManagerTest, KeysHoldTheirStrings) {
    EXPECT_STREQ(AnalyticsEventKey::LevelStart, "level_start");
    EXPECT_STREQ(AnalyticsEventKey::LevelComplete, "level_complete");
    EXPECT_STREQ(AnalyticsEventKey::GameStart, "game_start");
    EXPECT_STREQ(AnalyticsEventKey::GameEnd, "game_end");
    EXPECT_STREQ(AnalyticsEventKey::DlVersion, "dl_version");
    EXPECT_STREQ(AnalyticsEventKey::RemoteSetting, "remote_setting");
    EXPECT_STREQ(AnalyticsEventKey::WatchInterstitial, "watch_interstitial");
    EXPECT_STREQ(AnalyticsEventKey::WatchReward, "watch_reward");
    EXPECT_EQ(AnalyticsEventKey::LevelStartWithStageIndex(5), "level_start_5");
    EXPECT_STREQ(AnalyticsParamKey::LevelIndex, "level_index");
    EXPECT_STREQ(AnalyticsParamKey::TestName, "test_name");
    EXPECT_STREQ(AnalyticsParamKey::DlVersion, "dl_version");
    EXPECT_STREQ(AnalyticsParamKey::Version, "version");
    EXPECT_STREQ(AnalyticsParamKey::GameMode, "game_mode");
    EXPECT_STREQ(AnalyticsParamKey::ResultCoin, "coin");
    EXPECT_STREQ(AnalyticsParamKey::Skin, "skin");
    EXPECT_STREQ(AnalyticsParamKey::Times, "times");
    EXPECT_STREQ(AnalyticsParamKey::Name, "name");
    EXPECT_STREQ(AnalyticsParamKey::Use, "use");
}

TEST_F(AnalyticsManagerTest, SingletonIsReachedThroughI) { EXPECT_EQ(AnalyticsManager::I(), manager); }

TEST_F(AnalyticsManagerTest, GameStartFansOutToACustomEventAndOneDesignEventPerPair) {
    // The value 12 stays a number in the dictionary but becomes text in the design name, built as
    // event:key_value, so level_index gives game_start:level_index_12.
    manager->SendEvent(AnalyticsEventKey::GameStart, {"level_index", "dl_version", "version", "test_name", "game_mode"},
                       {12, "1.0.0", "1.2.0", "none", "draw"});
    ASSERT_EQ(custom().size(), 1u);
    EXPECT_EQ(custom()[0].name, "game_start");
    EXPECT_EQ(custom()[0].parameters, json({{"level_index", 12}, {"dl_version", "1.0.0"}, {"version", "1.2.0"},
                                            {"test_name", "none"}, {"game_mode", "draw"}}));
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"game_start:level_index_12", "game_start:dl_version_1.0.0",
                                                       "game_start:version_1.2.0", "game_start:test_name_none",
                                                       "game_start:game_mode_draw"}));
    EXPECT_EQ(ManagerLines(), std::vector<std::string>{"AnalyticsManager ==== SendEvent: game_start/ level_index:12/ "
                                                       "dl_version:1.0.0/ version:1.2.0/ test_name:none/ game_mode:draw"});
    EXPECT_TRUE(AppAnalyticsService::Current().records().empty());
}

struct MultiCase {
    const char* what;
    std::vector<std::string> keys;
    std::vector<AnalyticsValue> values;
    json dictionary;  // null: no custom event at all
    std::vector<std::string> designIds;
    std::vector<std::string> lines;
};

// Lists of unequal length drop the whole event: no record at either service and no log line. Two
// empty lists are a valid event, sent under its bare name with an empty dictionary. A repeated key
// overwrites in the dictionary, where the values 1 and 2 leave a at 2, but still sends a design
// event for each value. A null stays null in the dictionary and turns into empty text elsewhere,
// giving x:a_.
TEST_F(AnalyticsManagerTest, MultiParameterEdgeCases) {
    const std::vector<MultiCase> cases = {
        {"no pairs", {}, {}, json::object(), {"x"}, {"AnalyticsManager ==== SendEvent: x"}},
        {"a repeated key keeps its last value", {"a", "a"}, {1, 2}, json({{"a", 2}}), {"x:a_1", "x:a_2"},
         {"AnalyticsManager ==== SendEvent: x/ a:1/ a:2"}},
        {"one key without a value", {"a"}, std::vector<AnalyticsValue>{}, nullptr, {}, {}},
        {"more values than keys", {}, std::vector<AnalyticsValue>{1}, nullptr, {}, {}},
        {"a null value", {"a", "b"}, {nullptr, 3}, json({{"a", nullptr}, {"b", 3}}), {"x:a_", "x:b_3"},
         {"AnalyticsManager ==== SendEvent: x/ a:/ b:3"}},
        {"fractions and truth values", {"f", "t"}, {0.1f, true}, json({{"f", 0.1f}, {"t", true}}), {"x:f_0.1", "x:t_true"},
         {"AnalyticsManager ==== SendEvent: x/ f:0.1/ t:true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CustomEventService::Current().ClearRecords();
        design().ClearRecords();
        log.Clear();
        manager->SendEvent("x", c.keys, c.values);
        // A null dictionary marks a case with no custom event, which differs from an empty object,
        // where an event without parameters is expected.
        if (c.dictionary.is_null()) {
            EXPECT_TRUE(custom().empty());
        } else {
            ASSERT_EQ(custom().size(), 1u);
            EXPECT_EQ(custom()[0].name, "x");
            EXPECT_EQ(custom()[0].parameters, c.dictionary);
        }
        EXPECT_EQ(DesignNames(), c.designIds);
        EXPECT_EQ(ManagerLines(), c.lines);
    }
}

// If the braces were read as one string, the two literals would be taken as the ends of a range,
// which is undefined for unrelated pointers. Two separate keys in the dictionary show that the
// list was chosen.
TEST_F(AnalyticsManagerTest, BracedListsOfTwoAreKeysAndValuesNotOneText) {
    // Two C strings in braces could also build one std::string from an iterator pair.
    manager->SendEvent("x", {"a", "b"}, {1, 2});
    ASSERT_EQ(custom().size(), 1u);
    EXPECT_EQ(custom()[0].parameters, json({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"x:a_1", "x:b_2"}));
}

struct SingleCase {
    const char* what;
    std::string key;
    AnalyticsValue value;
    json parameters;
    std::string line;
};

// The event goes out in all three cases. A null value or an empty key leaves the parameters empty,
// while the log line still shows event/key/value with the gap: an empty key and 7 give
// dl_version//7.
TEST_F(AnalyticsManagerTest, SingleParameterFormSendsNoDesignEvent) {
    const std::vector<SingleCase> cases = {
        {"a pair", "dl_version", "1.2.0", json({{"dl_version", "1.2.0"}}), "AnalyticsManager ==== SendEvent: dl_version/dl_version/1.2.0"},
        {"a null value", "dl_version", nullptr, json::object(), "AnalyticsManager ==== SendEvent: dl_version/dl_version/"},
        {"no key", "", 7, json::object(), "AnalyticsManager ==== SendEvent: dl_version//7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CustomEventService::Current().ClearRecords();
        log.Clear();
        manager->SendEvent(AnalyticsEventKey::DlVersion, c.key, c.value);
        ASSERT_EQ(custom().size(), 1u);
        EXPECT_EQ(custom()[0].name, "dl_version");
        EXPECT_EQ(custom()[0].parameters, c.parameters);
        EXPECT_EQ(ManagerLines(), std::vector<std::string>{c.line});
    }
    // The loop doesn't clear the design records, so this covers all its cases.
    EXPECT_TRUE(design().records().empty());
}

TEST_F(AnalyticsManagerTest, SubCategoryPriorityPromotesTheFirstPresentKeyIntoTheName) {
    GameAnalyticsHelper::SubCategoryPriority = {"missing", "game_mode", "level_index"};
    // The key "missing" isn't in the event, so game_mode is the first match and its first pair,
    // draw, moves into the name. One pair is promoted and no more: level_index is in the list too
    // but goes out as an ordinary pair, as does the second game_mode.
    manager->SendEvent("game_end", {"level_index", "game_mode", "game_mode"}, {3, "draw", "again"});
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"game_end:game_mode_draw:level_index_3",
                                                       "game_end:game_mode_draw:game_mode_again"}));
    design().ClearRecords();
    manager->SendEvent("solo", {"game_mode"}, {"draw"});
    EXPECT_TRUE(DesignNames().empty()) << "the only pair went into the name, so no pair is left to send";
    design().ClearRecords();
    // An event that had no pairs to begin with is sent bare, unlike solo, whose one pair was used
    // up.
    manager->SendEvent("bare", {}, {});
    EXPECT_EQ(DesignNames(), std::vector<std::string>{"bare"});
}

TEST_F(AnalyticsManagerTest, SetupTwiceInitialisesTheDesignServiceOnce) {
    // The fixture has already called Initialize itself, so the count is compared with a starting
    // value; two Setup calls add 1.
    int before = design().initializeCalls();
    manager->Setup();
    manager->Setup();
    EXPECT_EQ(design().initializeCalls(), before + 1);
}

TEST_F(AnalyticsManagerTest, ProgressionEventsNameTheGameAndTheStage) {
    manager->StartGame(12);
    manager->ClearGame(12, 30);
    manager->FailGame(13);
    manager->FinishGame(99);
    manager->QuitGame(13);
    // StartGame sends two names, for the game and for the stage, and QuitGame sends none, so five
    // calls give five records. The indexes below follow this order: 2 is the cleared stage, 3 the
    // failed one, 4 the finished game.
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Start:game", "Start:stage12", "Complete:stage12", "Fail:stage13",
                                                       "Complete:game"}));
    EXPECT_EQ(design().records()[2].parameters["score"], 30);
    EXPECT_EQ(design().records()[4].parameters["score"], 99);
    EXPECT_FALSE(design().records()[3].parameters.contains("score"));
    EXPECT_TRUE(custom().empty());
    EXPECT_TRUE(ManagerLines().empty());
}

TEST_F(AnalyticsManagerTest, CustomDimensionsGoToTheirNumbers) {
    manager->AddCustomDimension("test_b", AnalyticsManager::ABTestName);
    manager->AddCustomDimension("payer", AnalyticsManager::UserInfo);
    manager->AddCustomDimension("misc", AnalyticsManager::Other);
    EXPECT_EQ(design().customDimension(1), "test_b");
    EXPECT_EQ(design().customDimension(2), "payer");
    EXPECT_EQ(design().customDimension(3), "misc");
    // 7 matches none of the types used above; it lands in dimension 3 and replaces misc.
    manager->AddCustomDimension("odd", static_cast<AnalyticsManager::kCustomDimensionType>(7));
    EXPECT_EQ(design().customDimension(3), "odd");
    // Dimensions travel with later events: the one set through ABTestName shows up as custom01.
    manager->SendEvent("x", {}, {});
    EXPECT_EQ(design().records().back().parameters["custom01"], "test_b");
}

TEST_F(AnalyticsManagerTest, ScreenNameStack) {
    auto screenLines = [&] {
        std::vector<std::string> lines;
        // The text "SetScreen: " is 11 characters long, so this keeps just the screen name.
        for (const auto& l : ManagerLines()) lines.push_back(l.substr(l.find("SetScreen: ") + 11));
        return lines;
    };
    // Popping an empty stack logs nothing, which the single Title line checked below confirms.
    manager->PopScreenName();
    manager->ReplaceScreenName("Title");  // an empty stack: pushes
    EXPECT_EQ(manager->screenNames(), std::vector<std::string>{"Title"});
    manager->PopScreenName();  // one name: nothing happens
    EXPECT_EQ(manager->screenNames(), std::vector<std::string>{"Title"});
    EXPECT_EQ(screenLines(), std::vector<std::string>{"Title"});
    // The stack grows to Title, Settings, Skins; the pop returns to Settings and logs it again,
    // and Shop then replaces it. SetScreenName throws the whole stack away and leaves Play.
    manager->PushScreenName("Settings");
    manager->PushScreenName("Skins");
    manager->PopScreenName();
    manager->ReplaceScreenName("Shop");
    EXPECT_EQ(manager->screenNames(), (std::vector<std::string>{"Title", "Shop"}));
    manager->SetScreenName("Play");
    EXPECT_EQ(manager->screenNames(), std::vector<std::string>{"Play"});
    EXPECT_EQ(screenLines(), (std::vector<std::string>{"Title", "Settings", "Skins", "Settings", "Shop", "Play"}));
    EXPECT_EQ(ManagerLines()[0], "FirebaseAnalyticsHelper ==== SetScreen: Title");
    EXPECT_TRUE(AppAnalyticsService::Current().records().empty());
}

TEST_F(AnalyticsManagerTest, NothingIsRecordedWhileTrackingIsOff) {
    CustomEventService::Current().SetEnabled(false);
    design().SetEnabledEventSubmission(false);
    manager->SendEvent("x", {"a"}, {1});
    manager->SendEvent("y", "a", 1);
    // StartGame writes no manager line, so three calls leave two.
    manager->StartGame(1);
    EXPECT_TRUE(custom().empty());
    EXPECT_TRUE(design().records().empty());
    // The log line is the game's own debug output and stays.
    EXPECT_EQ(ManagerLines().size(), 2u);
}

}  // namespace
}  // namespace ZoLib
