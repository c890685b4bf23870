/*
 * Pins down when the remote settings count as loaded, which values they then give and what the
 * fetch sends. The fixture places a manager in a world whose settings server is scripted, and the
 * tests drive it by running frames, so game time moves only with them. A reply scripted with a
 * final `true` is held until `Release()`, which lets a test choose whether the answer or the
 * five-second timer comes first. Whichever comes first runs the continuation, and the other must
 * then change nothing in that launch. The later tests load a chosen answer and compare the
 * getters, the analytics report and the log lines.
 */
#include "game/data/RemoteSettingsManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/AppConfigReader.h"
#include "game/data/UserDataHelper.h"
#include "tests/game/data/RemoteSettingsWorld.h"

namespace App::Core {
namespace {

using vorro_test::RunFramesUntil;
using vorro_test::ScriptedServer;
using Service = vorro_platform::RemoteConfigService;

// The fields below the helpers record what the continuation saw at the moment it ran, because a
// check made after the frames would only see the later state.
class RemoteSettingsManagerTest : public ::testing::Test {
protected:
    // Adds the manager and subscribes to its load event, but leaves `Setup()` to the test. A test
    // can so look at the state before the fetch or call `Setup()` more than once.
    RemoteSettingsManager* Place() {
        auto* settings = world.AddManager<RemoteSettingsManager>("RemoteSettings");
        // Subscribed before `Setup()`, so no completion can slip by uncounted.
        settings->delegateDidLoad += [this, settings] {
            ++continuations;
            continuedAt = engine::Time::time();
            loadedWhenContinued = settings->DidLoaded();
        };
        return settings;
    }
    // Runs frames until game time reaches `seconds`.
    void RunUntilGameTime(float seconds) {
        while (engine::Time::time() < seconds - 1e-4f) world.rt().Frame();
    }
    // Parses the body of one request the server received, the first by default. `at` throws when
    // there was no such request, which fails the test instead of reading past the end.
    nlohmann::json SentBody(size_t hit = 0) { return nlohmann::json::parse(world.server.hits().at(hit).body); }

    vorro_test::ManagersWorld world;
    int continuations = 0;
    // Stays at -1, which is no game time, until the continuation has run.
    float continuedAt = -1;
    bool loadedWhenContinued = false;
};

TEST_F(RemoteSettingsManagerTest, CompletionAtOneSecondRunsTheContinuationOnceAndTheTimerDoesNothing) {
    // The answer is held, otherwise it could arrive before the check at one second that nothing
    // has run yet.
    world.server.On("/remote-settings", {200, R"({"test_name": "b_test"})", std::nullopt, true});
    auto* settings = Place();
    settings->Setup();
    EXPECT_TRUE(settings->Loading());
    RunUntilGameTime(1.0f);
    EXPECT_EQ(continuations, 0);
    EXPECT_FALSE(settings->DidLoaded());

    world.server.Release();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return continuations > 0; }));
    EXPECT_EQ(continuations, 1);
    // A time below two seconds shows that the answer ran the continuation, since the timer is not
    // due before five.
    EXPECT_LT(continuedAt, 2.0f);
    EXPECT_TRUE(loadedWhenContinued);
    EXPECT_TRUE(settings->Loaded());
    EXPECT_EQ(settings->GetTestName(), "b_test");

    // Runs past five seconds, where a timer still active would raise the count to 2.
    RunUntilGameTime(6.0f);
    EXPECT_EQ(continuations, 1);
}

TEST_F(RemoteSettingsManagerTest, SilentServiceRunsTheContinuationAtFiveSecondsAndALateAnswerWaitsForTheNextLaunch) {
    world.server.On("/remote-settings", {200, R"({"show_skip_count": 2})", std::nullopt, true});
    auto* settings = Place();
    settings->Setup();
    // 4.9 and 5.1 bracket the limit: nothing at the first, exactly one continuation at the second.
    RunUntilGameTime(4.9f);
    EXPECT_EQ(continuations, 0);
    EXPECT_TRUE(settings->Loading());
    RunUntilGameTime(5.1f);
    EXPECT_EQ(continuations, 1);
    // The small tolerance absorbs the rounding of a clock summed from float frame steps.
    EXPECT_GE(continuedAt, 5.0f - 1e-4f);
    EXPECT_TRUE(settings->Loaded());
    // 999 is the default. The held answer says 2, so a 2 here would mean that it had leaked in.
    EXPECT_EQ(settings->GetShowSkipCount(), 999);

    RunUntilGameTime(6.0f);
    size_t completions = 0;
    // The manager has already loaded and signals nothing more, so the test listens to the service
    // itself to learn when the late answer has been handled.
    int id = Service::Current().FetchCompleted().Add([&](auto&) { ++completions; });
    world.server.Release();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return completions == 1; }));
    // The handler refers to a local counter, so it is taken off once it has done its work.
    Service::Current().FetchCompleted().Remove(id);
    // The run went on with the values it had: they stay for the rest of it.
    EXPECT_EQ(settings->GetShowSkipCount(), 999);
    EXPECT_EQ(continuations, 1);

    // The next launch starts from the late answer, even when its own fetch is slow.
    world.Relaunch();
    // Three sources can be told apart by value: 999 is the default, 2 the saved late answer and 3
    // this launch's own answer. The last is held, so the manager loads through its timer and must
    // give 2.
    world.server.On("/remote-settings", {200, R"({"show_skip_count": 3})", std::nullopt, true});
    auto* next = world.AddManager<RemoteSettingsManager>("RemoteSettings");
    next->Setup();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return next->Loaded(); }));
    EXPECT_EQ(next->GetShowSkipCount(), 2);
    world.server.Release();
}

TEST_F(RemoteSettingsManagerTest, SetupTwiceSendsOneFetchWithTheSavedDownloadVersion) {
    // Saved before `Setup()`, because the fetch carries the version in its body.
    UserDataHelper::SetDlVersion("0.9.0");
    world.server.On("/remote-settings", {200, "{}"});
    auto* settings = Place();
    EXPECT_FALSE(settings->Loading());
    EXPECT_FALSE(settings->Loaded());
    settings->Setup();
    // A second call while the fetch is under way; the one further down comes after loading.
    // Neither may send another request.
    settings->Setup();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return settings->Loaded(); }));
    settings->Setup();
    // Past five seconds, so a timer started by one of the extra calls would show as a second
    // continuation.
    RunUntilGameTime(5.5f);
    EXPECT_EQ(world.server.hitCount(), 1u);
    EXPECT_EQ(continuations, 1);

    auto body = SentBody();
    EXPECT_EQ(body["userAttributes"], nlohmann::json({{"DlVersion", "0.9.0"}}));
    EXPECT_EQ(body["appAttributes"], nlohmann::json::object());
    // The world is no development build by default, so the product environment is expected here.
    EXPECT_EQ(body["environmentId"], ZoLib::AppConfigReader::Instance().Config().RemoteSettingsEnvironmentProductAndroid);
}

TEST_F(RemoteSettingsManagerTest, DefaultsWhenTheServiceHoldsNothing) {
    // The data folder is new and the server refuses, so neither a saved nor a fetched value can
    // hide a default.
    world.server.On("/remote-settings", {503, ""});
    auto* settings = Place();
    settings->Setup();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return settings->Loaded(); }));
    EXPECT_EQ(continuations, 1);

    // The report is a sequence and is compared with its order; other tests rely on the sheet name
    // being its first entry.
    const ZoLib::RemoteSettingsDictionary expected{
        {"sheet_name", std::string("a")}, {"test_name", std::string("none")}, {"interstitial_start_count", 3},
        {"interstitial_interval_count", 3}, {"first_review_stage", 3},        {"review_frequency", 4},
        {"show_skip_count", 999},
    };
    EXPECT_EQ(settings->GetSendAnalyticsSettings(), expected);

    // `show_skip_count` is not in this table, although the report above gives 999 for it. Its
    // fall-back therefore does not come from these defaults.
    const ZoLib::RemoteSettingsDictionary defaults{
        {"sheet_name", std::string("a")},
        {"skin_percentage_per_stage", 20},
        {"first_skin_percentage_per_stage", 20},
        {"friend_reward_frequency", 4},
        {"first_review_stage", 3},
        {"review_frequency", 4},
        {"test_name", std::string("none")},
        {"interstitial_start_second", 30},
        {"interstitial_interval_second", 30},
        {"interstitial_start_count", 3},
        {"interstitial_interval_count", 3},
    };
    EXPECT_EQ(settings->GetDefaults(), defaults);
    EXPECT_EQ(settings->GetInterstitialStartSecond(), 30);
    EXPECT_EQ(settings->GetInterstitialIntervalSecond(), 30);
    EXPECT_EQ(settings->GetSkinPercentagePerStage(), 20);
    EXPECT_EQ(settings->GetFirstSkinPercentagePerStage(), 20);
    EXPECT_EQ(settings->GetFriendRewardFrequency(), 4);
}

TEST_F(RemoteSettingsManagerTest, RemoteValuesReplaceTheDefaultsInTheReport) {
    // Each value differs from its default, so a setting that failed to come through would show.
    auto* settings = world.LoadRemoteSettings(R"({"sheet_name": "b", "test_name": "t1", "interstitial_start_count": 5,
        "interstitial_interval_count": 2, "first_review_stage": 6, "review_frequency": 7, "show_skip_count": 3})");
    const ZoLib::RemoteSettingsDictionary expected{
        {"sheet_name", std::string("b")}, {"test_name", std::string("t1")}, {"interstitial_start_count", 5},
        {"interstitial_interval_count", 2}, {"first_review_stage", 6},      {"review_frequency", 7},
        {"show_skip_count", 3},
    };
    EXPECT_EQ(settings->GetSendAnalyticsSettings(), expected);
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int LinesNaming(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The review rule takes a stage number and a stage count; a value outside them (the smallest
// int has no magnitude at all) gives the default, said once however often it is read.
TEST_F(RemoteSettingsManagerTest, ReviewSettingsOutsideTheirRangeGiveTheDefaultsWithOneLine) {
    struct Case {
        int64_t first, frequency;
        int expectedFirst, expectedFrequency;
    };
    // In `{0, 5, 3, 5}` the stage 0 lies below the first stage and gives 3, while the frequency 5
    // is kept. Negative frequencies are kept as well, down to -2147483647; only the smallest int
    // gives 4.
    const Case cases[] = {
        {-2147483648, -2147483648, 3, 4}, {0, 5, 3, 5}, {-1, -2147483647, 3, -2147483647},
        {1, 0, 1, 0},  // 0: no review after the first one
        {2147483647, -4, 2147483647, -4}, {6, 2147483647, 6, 2147483647},
    };
    for (const auto& c : cases) {
        // A new launch gives each case a new manager, so the "said once" count starts afresh.
        world.Relaunch();
        auto* settings = world.LoadRemoteSettings(nlohmann::json{{"first_review_stage", c.first},
                                                                 {"review_frequency", c.frequency}}.dump());
        // Opened after loading, so that only lines written by the getters are counted.
        engine::LogCapture log;
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(settings->GetFirstReviewStage(), c.expectedFirst) << c.first;
            EXPECT_EQ(settings->GetReviewFrequency(), c.expectedFrequency) << c.frequency;
        }
        EXPECT_EQ(LinesNaming(log, "\"first_review_stage\""), c.expectedFirst == c.first ? 0 : 1) << c.first;
        EXPECT_EQ(LinesNaming(log, "\"review_frequency\""), c.expectedFrequency == c.frequency ? 0 : 1) << c.frequency;
        // The total must match too, so no unrelated line goes unnoticed. For `{-1, -2147483647}`
        // it is 1 + 0 = 1.
        EXPECT_EQ(log.Lines().size(), static_cast<size_t>((c.expectedFirst != c.first) + (c.expectedFrequency != c.frequency)));
    }
}

// The sheet name becomes part of the stage list's address: only a plain name is taken.
TEST_F(RemoteSettingsManagerTest, OnlyAPlainSheetNameIsTaken) {
    struct Case {
        std::string remote;
        // Null means that the remote name is expected back unchanged.
        const char* sheet;
    };
    // The lengths 64 and 65 mark the two sides of the limit. The name with a null character needs
    // its explicit length 3, as the string would otherwise end after "b" and be a plain name.
    const Case cases[] = {
        {"b", "b"},
        {"sheet_2-B", "sheet_2-B"},
        {std::string(64, 'x'), nullptr},  // kept as it is
        {"../../../etc/passwd", "a"},
        {"..", "a"},
        {"b/c", "a"},
        {"b\\c", "a"},
        {"b?x=1", "a"},
        {"b#top", "a"},
        {"b%2e%2e", "a"},
        {"b c", "a"},
        {"b.", "a"},
        {"", "a"},
        {std::string("b\0c", 3), "a"},
        {"シート", "a"},
        {std::string(65, 'x'), "a"},
    };
    for (const auto& c : cases) {
        world.Relaunch();
        auto* settings = world.LoadRemoteSettings(nlohmann::json{{"sheet_name", c.remote}}.dump());
        engine::LogCapture log;
        std::string expected = c.sheet ? c.sheet : c.remote;
        EXPECT_EQ(settings->GetSheetName(), expected) << c.remote;
        EXPECT_EQ(settings->GetSheetName(), expected) << c.remote;
        // The report must carry the checked name as well, not the raw remote one.
        EXPECT_EQ(std::get<std::string>(settings->GetSendAnalyticsSettings().at(0).second), expected) << c.remote;
        EXPECT_EQ(log.Lines().size(), expected == c.remote ? 0u : 1u) << c.remote;
        // The empty name is left out because every line contains the empty string.
        if (expected != c.remote && !c.remote.empty()) {
            EXPECT_EQ(LinesNaming(log, c.remote), 0) << "the line quotes the refused value";
        }
    }
}

TEST_F(RemoteSettingsManagerTest, DevelopmentBuildUsesTheDevSheetAndTheDevelopmentEnvironment) {
    world.developmentBuild = true;
    // The flag reaches the application only when a runtime starts, hence the new launch.
    world.Relaunch();
    ASSERT_TRUE(engine::Application::isDevelopmentBuild());
    auto* settings = world.LoadRemoteSettings(R"({"sheet_name": "b"})");
    EXPECT_EQ(settings->GetSheetName(), "dev");
    EXPECT_EQ(std::get<std::string>(settings->GetSendAnalyticsSettings().at(0).second), "dev");
    EXPECT_EQ(SentBody()["environmentId"],
              ZoLib::AppConfigReader::Instance().Config().RemoteSettingsEnvironmentDevelopment);

    // Same manager, same loaded values: the dev sheet is chosen when the name is read, and the
    // remote "b" was kept underneath.
    engine::Application::set_isDevelopmentBuild(false);
    EXPECT_EQ(settings->GetSheetName(), "b");
}

TEST_F(RemoteSettingsManagerTest, DestroyedManagerStopsListeningToTheService) {
    // Held, so that the fetch is still in flight when the manager is destroyed.
    world.server.On("/remote-settings", {200, "{}", std::nullopt, true});
    auto* settings = Place();
    settings->Setup();
    world.rt().Frame();
    EXPECT_FALSE(Service::Current().FetchCompleted().empty());
    engine::Object::DestroyImmediate(settings->entik());
    EXPECT_TRUE(Service::Current().FetchCompleted().empty());
    world.server.Release();
    // Lets the service finish its fetch with nobody listening, then runs past five seconds:
    // neither the late answer nor the timer may reach the destroyed manager.
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return Service::Current().fetchesInFlight() == 0; }));
    RunUntilGameTime(6.0f);
    EXPECT_EQ(continuations, 0);
}

}  // namespace
}  // namespace App::Core
