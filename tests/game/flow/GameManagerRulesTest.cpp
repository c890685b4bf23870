// The game manager's rules on the real scenes: what a touch on a control does, which title a
// stage shows, how a try ends and the game moves on, what the analytics are told, and the
// delays it keeps.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "game/ui/UICoinTextController.h"
#include "game/ui/UIPlayController.h"
#include "game/ui/UITitleController.h"
#include "platform/analytics/DesignEventService.h"

namespace {

using namespace vorro_test;
using App::Core::OutGameManager;
using App::Core::UserDataHelper;
using vorro_platform::AdMediationSdk;

// The title controller reports itself as shown for the short title too, so the settings button
// tells the two apart: it has to exist and be active in the hierarchy. A button that can't be
// found counts as no full title.
bool FullTitle(FlowWorld& world) {
    auto* title = world.OutGame()->TitleController();
    engine::Entik* settings = engine::Entik::Find("BtnSettings");
    return title->IsShown() && settings && settings->activeInHierarchy();
}

// Clears the stage that is being played and waits for the next one's title.
void ClearAndWaitForNext(FlowWorld& world, int next) {
    // The stage must already be in play here. A failed wait below ends this helper but not the
    // test that called it, because ASSERT_TRUE returns from the function it stands in.
    world.Manager()->Clear_Debug();
    ASSERT_TRUE(world.RunUntil([&] {
        // Dismissing inside the condition repeats it at each poll, so an overlay that comes up
        // partway through the move can't hold up the next stage.
        FlowWorld::DismissOverlays();
        return world.StageReady(next);
    })) << "stuck on stage " << FlowWorld::Playing().StageNo();
}

TEST(GameManagerRules, ATouchOnAScreenControlWorksTheControlAndDoesNotStartPlay) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    engine::Entik* button = engine::Entik::Find("BtnSettings");
    ASSERT_NE(button, nullptr);
    // A tap at the button's centre goes through the input path, where the control and the stage
    // compete for the touch. Calling the controller directly would leave that choice untested.
    world.Tap(FlowWorld::CenterOf(button->transform()));
    // These frames also give a wrongly started play time to show, since the last checks are about
    // something that must not happen.
    world.rt().RunFrames(5);
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShowSettings()) << "the settings panel opened";
    EXPECT_TRUE(world.Manager()->WillPlayPending()) << "play waits for a touch on the stage";
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
    EXPECT_NE(world.Status(), kInGameStatus::Playing);
}

TEST(GameManagerRules, TheFullTitleStartsARunAndFollowsTheTitleButtonTheShortOneAClearAndARetryNone) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_TRUE(FullTitle(world)) << "first stage of the run";
    ASSERT_TRUE(world.StartPlay());
    ClearAndWaitForNext(world, 2);
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShown());
    EXPECT_FALSE(FullTitle(world)) << "after a clear: the short title";

    ASSERT_TRUE(world.StartPlay());
    world.Manager()->GameOver_Debug();
    ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
    // Gathered over the whole wait: a title that flashed up and went again before the stage was
    // ready would escape a single check at the end.
    bool titleSeen = false;
    ASSERT_TRUE(world.RunUntil([&] {
        titleSeen |= world.OutGame()->TitleController()->IsShown();
        return world.StageReady(2);
    }));
    EXPECT_FALSE(titleSeen) << "a retry shows no title";

    // The title button reloads the same stage number, so waiting for stage 2 alone could be met by
    // the stage still on screen. A different game controller shows that the reload has taken
    // place.
    auto* before = GameServiceLocator::GetGameController();
    world.OutGame()->PlayController()->OnClickTitle();
    ASSERT_TRUE(world.RunUntil([&] { return GameServiceLocator::GetGameController() != before; }));
    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_TRUE(FullTitle(world)) << "after the title button";
}

TEST(GameManagerRules, TheResetButtonReplaysTheStageAsARetry) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    // Raised by hand so that the click has something to take away. The flag is read again before
    // another frame runs, so the click itself has to clear it.
    FlowWorld::Playing().SetNeedBtnResetAppear(true);
    auto* before = GameServiceLocator::GetGameController();
    world.OutGame()->PlayController()->OnClickReset();
    EXPECT_FALSE(FlowWorld::Playing().GetNeedBtnResetAppear());
    ASSERT_TRUE(world.RunUntil([&] { return GameServiceLocator::GetGameController() != before; }));
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing && !world.CoverUp(); }));
    EXPECT_TRUE(FlowWorld::Playing().IsRetry());
    EXPECT_EQ(FlowWorld::Playing().RetryCount(), 1);
    EXPECT_EQ(FlowWorld::Playing().StageNo(), 1);
}

TEST(GameManagerRules, AfterAClearALaterStatusOfThatStageChangesNothing) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    // Both statuses arrive with no frame between them. Had the second one counted, the stage would
    // be replayed, which would show as a retry and a second game_start.
    world.Manager()->Clear_Debug();
    world.Manager()->GameOver_Debug();  // a ball lost under the clear screen
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.StageReady(2);
    }));
    EXPECT_EQ(FlowWorld::Playing().RetryCount(), 0);
    EXPECT_FALSE(FlowWorld::Playing().IsRetry());
    EXPECT_TRUE(world.Events("game_start").size() == 1u);
}

struct FailedInterstitial {
    const char* name;
    int failLoads;
    bool failDisplay;
};

class InterstitialFailure : public ::testing::TestWithParam<FailedInterstitial> {};

TEST_P(InterstitialFailure, StillLeadsToTheNextStage) {
    auto settings = DefaultSettings();
    // With both counts at 0 an interstitial is due on the very first move. Under the default
    // pacing the move to stage 2 asks for none, and the test would pass without meeting a failure.
    settings["interstitial_start_count"] = 0;
    settings["interstitial_interval_count"] = 0;
    FlowWorld world(settings);
    AdMediationSdk::Behaviour behaviour;
    behaviour.loadDelaySeconds = 0.0f;
    behaviour.bannerLoadDelaySeconds = 0.0f;
    behaviour.interstitialSeconds = 0.0f;
    behaviour.rewardedSeconds = 0.0f;
    behaviour.failLoads = GetParam().failLoads;
    behaviour.failDisplay = GetParam().failDisplay;
    world.adsBehaviour = behaviour;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    // An ad that fails to show must first have loaded, otherwise the clear could come too early
    // and test a missing ad instead. In the case that never loads, this wait could not succeed.
    if (GetParam().failDisplay)
        ASSERT_TRUE(world.RunUntil([] { return AdMediationSdk::Current().IsInterstitialReady("test-interstitial-android"); }));
    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    // No overlay is dismissed here, unlike in the other waits for a next stage: the game has to
    // get past the failed ad by itself.
    EXPECT_TRUE(world.RunUntil([&] { return world.StageReady(2); }, 20.0)) << "stuck on the way to stage 2";
}

// The first case keeps the ad from ever becoming ready, the second loads it normally and fails at
// display, so the two cover both points where an interstitial can drop out.
INSTANTIATE_TEST_SUITE_P(Ads, InterstitialFailure,
                         ::testing::Values(FailedInterstitial{"NeverLoads", -1, false},
                                           FailedInterstitial{"FailsToShow", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerRules, TheBannerShowsWhenPlayStartsWithoutASkipOffer) {
    FlowWorld world;  // the skip is offered after 999 retries
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    // The view has to exist before it is hidden. Hiding it gives a known start, so a banner seen
    // later was brought up after play began and is not left over from the title.
    ASSERT_TRUE(world.RunUntil([] { return AdMediationSdk::Current().isViewCreated("test-banner-android"); }));
    ZoLib::AdManager::I()->HideBanner();
    ASSERT_FALSE(AdMediationSdk::Current().isViewShowing("test-banner-android"));
    ASSERT_TRUE(world.StartPlay());
    EXPECT_TRUE(world.RunUntil([] { return AdMediationSdk::Current().isViewShowing("test-banner-android"); }, 5.0));
}

TEST(GameManagerRules, AnalyticsGetTheStageSceneAsTheGameModeAndTheTestNameAsADimension) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    // The remote settings in their fixed order, as sent.
    std::vector<std::string> keys;
    // The keys are collected in the order they are stored, which is not alphabetical, so a
    // container that sorts its keys would fail the comparison. A second remote_setting record
    // would fail it too, by making the list longer.
    for (auto& r : vorro_platform::CustomEventService::Current().records())
        if (r.name == "remote_setting")
            for (auto& [k, v] : r.parameters.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"sheet_name", "test_name", "interstitial_start_count",
                                              "interstitial_interval_count", "first_review_stage", "review_frequency",
                                              "show_skip_count"}));
    EXPECT_EQ(vorro_platform::DesignEventService::Current().customDimension(1), std::optional<std::string>("flow_test"));

    ASSERT_TRUE(world.StartPlay());
    world.Manager()->Clear_Debug();
    auto end = world.Events("game_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["game_mode"], "VorroStage");
}

// Development builds wait 3 s x the time scale for a result; every cover fade lasts 0.5 s x the
// time scale. At a time scale of 2 both are longer in game time and the same in frames.
TEST(GameManagerRules, TheResultDelayAndTheFadeFollowTheTimeScale) {
    FlowWorld world;
    // Set before Launch, since the longer result delay belongs to development builds: 3 s x the
    // time scale of 2 gives the 6 s checked below.
    world.dev = true;
    world.Launch("Root");
    engine::Time::set_timeScale(2.0f);  // before the play scene: its manager reads it when created
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    auto* manager = world.Manager();
    EXPECT_FLOAT_EQ(manager->DelayDurationShowResult, 6.0f);
    manager->Clear_Debug();
    long long cleared = world.Frame();
    ASSERT_TRUE(world.RunUntil([&] { return world.OutGame()->CurrentStatus() == OutGameManager::kStatus::Clear; }));
    const long long delayFrames = world.Frame() - cleared;

    // A retry fades the cover in before the stage is reloaded.
    ASSERT_TRUE(world.StartPlay());
    manager = world.Manager();
    long long asked = world.Frame();
    manager->Retry();
    ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
    const long long fadeFrames = world.Frame() - asked;
    // The time scale is static, so it goes back to 1 as soon as both spans are measured. The
    // expected spans are 6 x 60 / 2 = 180 frames for the result and 1 x 60 / 2 = 30 for the fade,
    // whose 0.5 s doubles to 1 s of game time.
    engine::Time::set_timeScale(1.0f);
    EXPECT_NEAR(static_cast<double>(delayFrames), 6.0 * 60 / 2, 3.0);
    EXPECT_NEAR(static_cast<double>(fadeFrames), 1.0 * 60 / 2, 3.0);
}

TEST(GameManagerRules, TheSplashSceneLoadsHalfASecondAfterTheRemoteSettingsAreGivenUp) {
    FlowWorld world;
    world.server.On("/remote-settings", {200, "{}", std::nullopt, /*stall=*/true});
    world.Launch();
    // -1 stands for not loaded yet. The handler notes the frame of the load itself, so the
    // measurement doesn't depend on when the wait below next looks. Expected are 5.5 x 60 = 330
    // frames after the root scene, give or take 3.
    long long splashFrame = -1;
    world.rt().sceneLoaded().Add([&](engine::Scene* s, engine::LoadSceneMode) {
        if (s->name() == "SplashScene") splashFrame = world.Frame();
    });
    ASSERT_TRUE(world.RunUntil([&] { return splashFrame >= 0; }));
    world.server.Release();
    // Given up after 5 s, then 0.5 s.
    EXPECT_NEAR(static_cast<double>(splashFrame - world.rootFrame), 5.5 * 60, 3.0);
}

TEST(GameManagerRules, ASkipTakesTheResetButtonAwayAndAClearRedrawsTheCoinCounter) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.StartPlay());
    FlowWorld::Playing().SetNeedBtnResetAppear(true);
    // Called directly, with no ad or reward involved. The reset flag must be down when the call
    // returns, while the clear and the move to stage 2 take further frames.
    world.Manager()->Skip();
    EXPECT_FALSE(FlowWorld::Playing().GetNeedBtnResetAppear());
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.StageReady(2);
    }));
    world.RunSeconds(0.5f);  // the counter counts up to the new balance
    auto* counter = engine::Entik::FindObjectOfType<App::Core::UICoinTextController>();
    ASSERT_NE(counter, nullptr);
    auto* text = counter->GetComponentInChildren<engine::RichText>(true);
    // The label may sit on the counter's own object instead of a child, so that is tried next.
    if (!text) text = counter->GetComponent<engine::RichText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::to_string(UserDataHelper::GetHasCoin()));
    // Pins the balance itself: the comparison above would also hold if the counter and the saved
    // coins were both still at 0.
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
}

}  // namespace
