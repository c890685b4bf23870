// The start-up sequence and the game manager on the real scenes, from the consent scene on.
#include <gtest/gtest.h>

#include <climits>

#include "FlowWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"
#include "game/flow/SplashSceneManager.h"
#include "game/ui/UIPlayController.h"
#include "platform/review/InAppReviewService.h"

namespace {

using namespace vorro_test;
using App::Core::GameManager;
using App::Core::OutGameManager;
using App::Core::UserDataHelper;
using vorro_platform::AdMediationSdk;

TEST(StartUp, RunsConsentRootSplashAndPlaySceneInOrderAndLandsOnStageOne) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    std::vector<std::string> scenes(world.loaded.begin(), world.loaded.end());
    EXPECT_EQ(scenes, (std::vector<std::string>{"Consent", "Root", "SplashScene", "RootPlayScene", "VorroStage"}));
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "VorroStage");
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // The root scene renders at 0.8 of the screen.
    EXPECT_EQ(engine::Screen::width(), 432);
    EXPECT_EQ(engine::Screen::height(), 768);
    // The managers of the root scene survived the later scene loads, set up.
    ASSERT_NE(ZoLib::AdManager::I(), nullptr);
    EXPECT_TRUE(ZoLib::AdManager::I()->isSetup());
    // Sound and vibration are switched on, and the music plays from the root scene's manager.
    EXPECT_TRUE(ZoLib::SoundManager::GetEnable());
    EXPECT_TRUE(ZoLib::VibeHelper::GetEnable());
    bool music = false;
    for (auto* source : engine::Entik::FindObjectsOfType<engine::AudioSource>())
        if (source->loop() && source->isPlaying()) music = true;
    EXPECT_TRUE(music);
}

TEST(StartUp, FirstLaunchSendsDlVersionOnceAndLaterLaunchesNone) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    auto dl = world.Events("dl_version");
    ASSERT_EQ(dl.size(), 1u);
    EXPECT_EQ(dl[0], (nlohmann::json{{"dl_version", "1.0.0"}}));
    EXPECT_EQ(UserDataHelper::GetDlVersion(), "1.0.0");
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());
    EXPECT_TRUE(FlowWorld::Playing().IsFirstLaunch());
    // The remote settings are reported (their order: GameManagerRulesTest).
    auto remote = world.Events("remote_setting");
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0]["test_name"], "flow_test");
    EXPECT_EQ(remote[0]["show_skip_count"], 999);

    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_TRUE(world.Events("dl_version").empty());
    EXPECT_EQ(world.Events("remote_setting").size(), 1u);
    EXPECT_FALSE(FlowWorld::Playing().IsFirstLaunch());
}

struct ResumeCase {
    const char* name;
    std::vector<int> cleared;
    int expected;
};

class ResumeStage : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeStage, PlaySceneStartsAtTheFirstStageNotCleared) {
    FlowWorld world;
    world.PrepareSavedData([&] {
        for (int n : GetParam().cleared) UserDataHelper::SetIsClear(n);
    });
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(GetParam().expected));
    EXPECT_EQ(world.Manager()->CurrentStageData().GameType, "VorroStage");
}

INSTANTIATE_TEST_SUITE_P(Saved, ResumeStage,
                         ::testing::Values(ResumeCase{"NothingCleared", {}, 1},
                                           ResumeCase{"OneTwoAndFour", {1, 2, 4}, 3},
                                           ResumeCase{"FirstFive", {1, 2, 3, 4, 5}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, AnUnreachableSettingsServerStillStartsWithTheDefaults) {
    FlowWorld world;
    world.server.On("/remote-settings", {200, "", std::nullopt, /*stall=*/true});
    world.Launch();
    // Given up after the remote settings' 5 s; nothing waits longer.
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_GE(world.Frame() - world.rootFrame, 5 * 60);
    EXPECT_LT(world.Frame() - world.rootFrame, 7 * 60);
    auto remote = world.Events("remote_setting");
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0]["test_name"], "none");
    world.server.Release();
}

TEST(StartUp, ASettingsAnswerThatTakesTwoSecondsStillDecidesTheRun) {
    // Well inside the 5 s the game waits, however fast the frames here run.
    FlowWorld world;
    world.server.On("/remote-settings", {200, DefaultSettings().dump(), std::nullopt, /*stall=*/true});
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        world.server.Release();
    });
    world.Launch();
    bool ready = world.WaitForStage(1);
    late.join();
    ASSERT_TRUE(ready);
    auto remote = world.Events("remote_setting");
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0]["test_name"], "flow_test");
}

TEST(GameManagerFlow, FirstTouchStartsPlayAndSendsLevelStartOncePerStagePerDevice) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    EXPECT_EQ(world.Events("level_start").size(), 1u);
    ASSERT_EQ(world.Events("game_start").size(), 1u);
    EXPECT_EQ(world.Events("game_start")[0],
              (nlohmann::json{{"level_index", 1}, {"dl_version", "1.0.0"}, {"version", "1.0.0"},
                              {"test_name", "flow_test"}, {"game_mode", "VorroStage"}}));
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Play);

    // A miss replays the stage by itself: another game_start, no second level_start.
    world.Manager()->GameOver_Debug();
    ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing; }));
    EXPECT_EQ(world.Events("level_start").size(), 1u);
    EXPECT_EQ(world.Events("game_start").size(), 2u);

    world.Manager()->Clear_Debug();
    EXPECT_EQ(world.Events("level_complete").size(), 1u);
    EXPECT_EQ(world.Events("game_end").size(), 1u);
    EXPECT_TRUE(UserDataHelper::IsClear(1));

    // Stage 1 again on a later launch: game_start and game_end, never the once-only pair.
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(2));
    world.Manager()->PlayPrevStage_Debug();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    EXPECT_TRUE(world.Events("level_start").empty());
    EXPECT_TRUE(world.Events("level_complete").empty());
    EXPECT_EQ(world.Events("game_start").size(), 1u);
    EXPECT_EQ(world.Events("game_end").size(), 1u);
}

TEST(GameManagerFlow, ClearShowsTheClearScreenAfterTheDelayWithTenCoinsAndMovesOn) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    long long cleared = world.Frame();
    ASSERT_TRUE(world.RunUntil([&] { return world.OutGame()->CurrentStatus() == OutGameManager::kStatus::Clear; }));
    // The play scene's result delay is 1 s.
    EXPECT_NEAR(static_cast<double>(world.Frame() - cleared), 60.0, 2.0);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
    // The clear screen hands over by itself; the next stage shows the short title.
    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
    EXPECT_FALSE(world.Manager()->BackTitle());
    EXPECT_FALSE(FlowWorld::Playing().IsRetry());
}

// What the next launch finds in the store file, read past the running game.
int SavedInt(FlowWorld& world, const std::string& key) {
    engine::PlayerPrefsStore store(world.data.path() / "playerprefs.sqlite");
    return store.GetInt(key, -1);
}

// The clear and its coins are saved together the moment the clear is decided: a game that ends
// in the second before the clear screen keeps both, and the clear screen pays nothing more.
TEST(GameManagerFlow, AGameEndedBeforeTheClearScreenKeepsTheClearAndItsCoins) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    world.DrawSolution(1);
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Clear; }));
    world.rt().RunFrames(30);
    ASSERT_NE(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Clear);
    world.runtime.reset();
    EXPECT_EQ(SavedInt(world, "is_clear_1"), 1);
    EXPECT_EQ(SavedInt(world, "has_coin"), 10);
    EXPECT_EQ(SavedInt(world, "already_clear_1"), 1);

    world.Launch();
    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    ASSERT_TRUE(world.RunUntil([&] { return world.OutGame()->CurrentStatus() == OutGameManager::kStatus::Clear; }));
    ASSERT_TRUE(world.WaitForStage(3));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 20);
    world.runtime.reset();
    EXPECT_EQ(SavedInt(world, "has_coin"), 20);
}

TEST(GameManagerFlow, TitleButtonReloadsTheSameStageWithTheFullTitleAndNoRetry) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->GameOver_Debug();
    ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_EQ(FlowWorld::Playing().RetryCount(), 1);

    world.OutGame()->PlayController()->OnClickTitle();
    EXPECT_TRUE(world.Manager()->BackTitle());
    auto* before = GameServiceLocator::GetGameController();
    ASSERT_TRUE(world.RunUntil([&] { return GameServiceLocator::GetGameController() != before; }));
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_FALSE(FlowWorld::Playing().IsRetry());
    EXPECT_EQ(FlowWorld::Playing().RetryCount(), 0);
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShown());
    EXPECT_TRUE(world.Manager()->WillPlayPending());
}

struct SkipCase {
    const char* name;
    int showSkipCount;
    bool retryFirst;
};

class SkipButton : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipButton, IsHiddenByTheFirstTouchOnTheStage) {
    auto settings = DefaultSettings();
    settings["show_skip_count"] = GetParam().showSkipCount;
    FlowWorld world(settings);
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    auto* play = world.OutGame()->PlayController();
    if (GetParam().retryFirst) {
        ASSERT_TRUE(world.StartPlay());
        EXPECT_FALSE(play->IsSkipShown());
        world.Manager()->GameOver_Debug();
        ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
        // A retried stage plays by itself: the offer stays up until the player touches.
        ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing && !world.CoverUp(); }));
        world.rt().RunFrames(5);
        EXPECT_TRUE(play->IsSkipShown());
        EXPECT_FALSE(ZoLib::AdManager::I() && AdMediationSdk::Current().isViewShowing("test-banner-android"));
        world.TapStage();
        EXPECT_FALSE(play->IsSkipShown());
    } else {
        // From the title: the touch that starts play shows the offer and hides it at once.
        world.TapStage();
        EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Play);
        EXPECT_TRUE(FlowWorld::Playing().NeedShowSkip());
        EXPECT_FALSE(play->IsSkipShown());
    }
}

INSTANTIATE_TEST_SUITE_P(Offer, SkipButton,
                         ::testing::Values(SkipCase{"RetriedStage", 1, true}, SkipCase{"FromTheTitle", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Skip offered from the start, ads ready at once, and an interstitial due at every move.
FlowWorld& RewardWorld(std::optional<FlowWorld>& holder) {
    auto settings = DefaultSettings();
    settings["show_skip_count"] = 0;
    settings["interstitial_start_count"] = 0;
    settings["interstitial_interval_count"] = 0;
    holder.emplace(settings);
    return *holder;
}

TEST(GameManagerFlow, RewardedSkipClearsOnTheNextFrameAndSuppressesTheInterstitial) {
    std::optional<FlowWorld> holder;
    FlowWorld& world = RewardWorld(holder);
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    auto& sdk = AdMediationSdk::Current();
    ASSERT_TRUE(world.RunUntil([&] {
        return sdk.IsRewardedAdReady("test-rewarded-android") && sdk.IsInterstitialReady("test-interstitial-android");
    }));
    ASSERT_TRUE(world.StartPlay());
    auto* ads = ZoLib::AdManager::I();
    int occasions = ads->callShowInterstitialCount();

    // A skip callback without a reward does nothing.
    world.OutGame()->PlayController()->DelegateOnSkip(false);
    world.rt().RunFrames(2);
    EXPECT_TRUE(world.Events("watch_reward").empty());
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Play);

    world.OutGame()->PlayController()->OnClickSkip();
    ASSERT_TRUE(sdk.isFullscreenShowing());
    // The card grants its reward once its countdown has run out; the player then closes it.
    ASSERT_TRUE(world.RunUntil([&] { return ads->isRewarded(); }));
    ASSERT_TRUE(sdk.CloseShownAd());
    ASSERT_TRUE(world.RunUntil([&] { return !world.Events("watch_reward").empty(); }));
    auto reward = world.Events("watch_reward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0]["VorroStage"], 1);
    EXPECT_EQ(reward[0]["level_index"], 1);
    EXPECT_TRUE(world.Manager()->IsWatchReward());
    EXPECT_TRUE(UserDataHelper::IsClear(1));
    EXPECT_NE(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Clear);
    world.rt().Frame();
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Clear);
    // The stage plays on under the clear screen: a ball lost now replays nothing, and a second
    // clear pays nothing more and moves the game no further.
    world.Manager()->GameOver_Debug();
    world.Manager()->Clear_Debug();

    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_EQ(ads->callShowInterstitialCount(), occasions);
    EXPECT_TRUE(world.Events("watch_interstitial").empty());
    EXPECT_FALSE(world.Manager()->IsWatchReward());
    EXPECT_FALSE(FlowWorld::Playing().IsRetry());
    EXPECT_EQ(FlowWorld::Playing().RetryCount(), 0);
    world.RunSeconds(4.0f);
    EXPECT_EQ(FlowWorld::Playing().StageNo(), 2);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
    EXPECT_EQ(world.Events("game_end").size(), 1u);
}

// Plays stage `stage` from its title to a clear and on to the next stage's title, closing an
// interstitial on the way as a player would (once its countdown allows).
void ClearAndMoveOn(FlowWorld& world, int stage) {
    auto& sdk = AdMediationSdk::Current();
    ASSERT_TRUE(world.WaitForStage(stage)) << stage;
    ASSERT_TRUE(world.RunUntil([&] { return sdk.IsInterstitialReady("test-interstitial-android"); }));
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return FlowWorld::Playing().StageNo() == stage + 1 && world.Manager()->WillPlayPending();
    })) << "stuck on stage " << FlowWorld::Playing().StageNo();
}

TEST(GameManagerFlow, InterstitialPacingCountsEveryMoveToTheNextStage) {
    FlowWorld world;  // start 3, interval 3
    world.Launch();
    std::vector<int> shownBefore;
    for (int stage = 1; stage <= 7; ++stage) {
        size_t before = world.Events("watch_interstitial").size();
        ClearAndMoveOn(world, stage);
        if (world.Events("watch_interstitial").size() > before) {
            shownBefore.push_back(stage + 1);
            EXPECT_EQ(world.Events("watch_interstitial").back()["level_index"], stage + 1);
        }
    }
    EXPECT_EQ(shownBefore, (std::vector<int>{4, 7}));
}

struct ReviewCase {
    int stage, first, frequency;
    bool asks;
};

class ReviewRule : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewRule, AsksAtTheFirstStageAndEveryFrequencyStagesAfter) {
    auto c = GetParam();
    EXPECT_EQ(GameManager::NeedReview(c.stage, c.first, c.frequency), c.asks)
        << "stage " << c.stage << " first " << c.first << " frequency " << c.frequency;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ReviewRule,
    ::testing::Values(ReviewCase{3, 3, 4, true}, ReviewCase{5, 3, 4, false}, ReviewCase{7, 3, 4, true},
                      ReviewCase{11, 3, 4, true}, ReviewCase{2, 3, 4, false}, ReviewCase{3, 3, 0, true},
                      ReviewCase{7, 3, 0, false}, ReviewCase{4, 3, 0, false}, ReviewCase{7, 3, -4, true},
                      ReviewCase{6, 3, -4, false}, ReviewCase{1, 1, 1, true}, ReviewCase{9, 1, 1, true},
                      ReviewCase{INT_MAX, -2, 3, true}, ReviewCase{INT_MAX, INT_MIN, 1, true},
                      ReviewCase{5, 3, INT_MIN, false}, ReviewCase{INT_MAX, -1, INT_MIN, true}));

}  // namespace

namespace {

struct ReviewFlowCase {
    const char* name;
    int frequency;
    std::vector<int> asked;
};

class ReviewFlow : public ::testing::TestWithParam<ReviewFlowCase> {};

TEST_P(ReviewFlow, TheClearScreenAsksForAReviewAfterTheStagesTheRuleNames) {
    auto settings = DefaultSettings();
    settings["review_frequency"] = GetParam().frequency;
    FlowWorld world(settings);
    world.Launch();
    auto& review = vorro_platform::InAppReviewService::Current();
    review.set_requestSeconds(0.0f);
    review.set_cardAutoCloseSeconds(0.0f);
    std::vector<int> asked;
    for (int stage = 1; stage <= 8; ++stage) {
        int before = review.requestCount();
        ClearAndMoveOn(world, stage);
        if (review.requestCount() > before) asked.push_back(stage);
    }
    EXPECT_EQ(asked, GetParam().asked);
    // A granted request is followed by the launch of the flow.
    EXPECT_EQ(review.launchCount(), static_cast<int>(GetParam().asked.size()));
}

INSTANTIATE_TEST_SUITE_P(Settings, ReviewFlow,
                         ::testing::Values(ReviewFlowCase{"EveryFourth", 4, {3, 7}},
                                           ReviewFlowCase{"OnlyTheFirst", 0, {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The stage list as the content server would serve it to this build (sheet "a", version 1.0.0).
const char* kServedListPath = "/comvorrogame/data_a1.0.0.json";

TEST(StartUpContent, TheServedStageListDecidesTheStagesAndIsKeptForTheNextLaunch) {
    FlowWorld world;
    world.server.On(kServedListPath, {200, R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 7, "LocationType": 4},
                                                 {"GameType": "VorroStage", "StageFrameNo": 2, "LocationType": 0}]})"});
    ::setenv("VORRO_CONTENT_URL", world.server.BaseUrl().c_str(), 1);
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_EQ(world.Manager()->CurrentStageData().StageFrameNo, 7);
    EXPECT_EQ(world.Manager()->CurrentStageData().GetLocationType(), App::Core::Define::kLocation::Cork);

    // Offline next time: the cached list plays.
    ::unsetenv("VORRO_CONTENT_URL");
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_EQ(world.Manager()->CurrentStageData().StageFrameNo, 7);
}

TEST(StartUpContent, AStalledStageListServerIsGivenUpAfterFiveSecondsAndTheShippedListPlays) {
    FlowWorld world;
    world.server.On(kServedListPath, {200, "", std::nullopt, /*stall=*/true});
    ::setenv("VORRO_CONTENT_URL", world.server.BaseUrl().c_str(), 1);
    world.Launch();
    ASSERT_TRUE(world.RunUntil([&] { return world.loaded.back() == "SplashScene"; }));
    // Timed to the splash scene's hand-over, not to the stage being ready: on a busy machine the
    // scene loads that follow can take any length of time.
    auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(world.RunUntil([&] { return world.loaded.back() != "SplashScene"; }));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(world.WaitForStage(1));
    ::unsetenv("VORRO_CONTENT_URL");
    world.server.Release();
    EXPECT_GE(waited, 4.5);
    EXPECT_LT(waited, 8.0);
    EXPECT_EQ(world.Manager()->CurrentStageData().StageFrameNo, 1);
}

}  // namespace

namespace {

TEST(StartUpReload, ReloadingTheFirstSceneRunsTheStartUpAgainWithTheManagersKept) {
    // What R does in a development build: the first scene again, in the same run.
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    auto* ads = ZoLib::AdManager::I();
    world.loaded.clear();
    engine::SceneManager::LoadScene("Consent");
    ASSERT_TRUE(world.RunUntil([&] { return !world.loaded.empty() && world.loaded.back() == "VorroStage"; }));
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_EQ(ZoLib::AdManager::I(), ads);
    EXPECT_EQ(engine::Entik::FindObjectsOfType<ZoLib::AdManager>().size(), 1u);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

}  // namespace
