// The play screen on the real play scene: skip through a rewarded ad, the buttons, the progress
// bar, and what development builds leave out.
#include "game/ui/UIPlayController.h"

#include <gtest/gtest.h>

#include "game/data/PlayingDataManager.h"

#include <cmath>
#include <optional>

#include "ScreensScene.h"
#include "engine/core/Application.h"
#include "game/data/AppConfigReader.h"
#include "game/services/AdManager.h"
#include "engine/math/Mathf.h"
#include "game/ui/UIProgress.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_test {
namespace {

using App::Core::UIPlayController;
using App::Core::UIProgress;
using Sdk = vorro_platform::AdMediationSdk;

// Exercises the play screen with real button taps, a simulated ad SDK and a clock stepped by the
// test. SetUp installs ad unit ids, loads the scene and shows the play screen with its skip offer,
// recording in a list what the screen reports after an ad. Tests that need ads then call StartAds,
// which sets how the SDK behaves before starting it and the ad manager; the others run with no ad
// manager at all. Progress tests set a target and step frames to watch the bar follow.
class PlayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZoLib::AppConfig config;
        config.MediationRewardedAdUnitId_Android = "unit-rewarded";
        config.MediationInterstitialAdUnitId_Android = "unit-interstitial";
        ZoLib::AppConfigReader::Instance().SetConfigForTests(config);
        Sdk& sdk = Sdk::Current();
        sdk.set_drawOverlays(false);
        sdk.set_initDelaySeconds(0);
        ASSERT_TRUE(screens.Load());
        play = screens.outGame->PlayController();
        play->DelegateOnSkip += [this](bool isReward) { skips.push_back(isReward); };
        world.rt.Frame();
        screens.outGame->AllHide();
        screens.outGame->Play(true);
        // The extra frame lets the newly shown screen settle before a test taps one of its
        // buttons.
        world.rt.Frame();
    }
    // The config reader is a single shared instance that outlives the test, so the unit ids are
    // replaced with an empty config for whatever runs next.
    void TearDown() override { ZoLib::AppConfigReader::Instance().SetConfigForTests(ZoLib::AppConfig{}); }

    // An ad manager whose rewarded ad loads (or keeps failing) at once.
    void StartAds(bool loads, float rewardedSeconds = 1.0f) {
        Sdk& sdk = Sdk::Current();
        Sdk::Behaviour b;
        b.loadDelaySeconds = 0;
        b.bannerLoadDelaySeconds = 0;
        // Zero lets loads succeed, while -1 keeps them failing, so a retry during the frames below
        // cannot make an ad ready.
        b.failLoads = loads ? 0 : -1;
        b.rewardedSeconds = rewardedSeconds;
        // The behaviour must be set before the SDK starts and the manager asks for its first ads,
        // or those loads would run with the old settings.
        sdk.set_behaviour(b);
        sdk.InitializeSdk();
        world.rt.Frame();
        ads = engine::Entik::Create("AdManager")->AddComponent<ZoLib::AdManager>();
        ads->Setup();
        world.rt.RunFrames(5);
    }

    UiTestWorld world;
    ScreensScene screens{world};
    UIPlayController* play = nullptr;
    ZoLib::AdManager* ads = nullptr;
    std::vector<bool> skips;
};

TEST_F(PlayScreenTest, SkipWithNoRewardedAdReadyDoesNothing) {
    StartAds(false);
    ASSERT_FALSE(ads->CanShowRewarded());
    ASSERT_TRUE(screens.Tap("BtnSkip"));
    world.rt.RunFrames(5);
    EXPECT_FALSE(Sdk::Current().isFullscreenShowing());
    EXPECT_TRUE(skips.empty());
    EXPECT_TRUE(play->IsShown());
}

TEST_F(PlayScreenTest, SkipWithoutAnAdManagerDoesNothing) {
    ASSERT_TRUE(screens.Tap("BtnSkip"));
    EXPECT_TRUE(skips.empty());
    EXPECT_TRUE(play->IsShown());
}

// The ad needs 15 seconds for its reward and is closed after a single frame. The handler then gets
// false exactly once, and the screen hides all the same, so whoever listens must decide what
// happens without a reward.
TEST_F(PlayScreenTest, AdClosedBeforeTheRewardStillHidesThePlayScreen) {
    StartAds(true, 15.0f);
    ASSERT_TRUE(ads->CanShowRewarded());
    ASSERT_TRUE(screens.Tap("BtnSkip"));
    world.rt.Frame();
    ASSERT_EQ(Sdk::Current().showingKind(), std::optional(Sdk::AdKind::Rewarded));
    EXPECT_TRUE(play->IsShown()) << "nothing happens until the ad ends";
    ASSERT_TRUE(Sdk::Current().CloseShownAd());
    world.rt.RunFrames(3);
    EXPECT_EQ(skips, std::vector<bool>{false});
    EXPECT_FALSE(play->IsShown());
}

TEST_F(PlayScreenTest, AdWatchedToTheRewardSkips) {
    StartAds(true, 0.5f);
    ASSERT_TRUE(screens.Tap("BtnSkip"));
    // One second is twice the 0.5 the reward needs, so the reward is earned before the ad is
    // closed.
    world.Seconds(1.0f);
    // Accepts both an ad that has ended by itself and one still waiting to be closed.
    if (Sdk::Current().isFullscreenShowing()) {
        ASSERT_TRUE(Sdk::Current().CloseShownAd());
    }
    world.rt.RunFrames(3);
    EXPECT_EQ(skips, std::vector<bool>{true});
    EXPECT_FALSE(play->IsShown());
}

// The order here is handler first, then hide, the reverse of the offline notice. The flag starts
// as false, so it also proves that the handler ran.
TEST_F(PlayScreenTest, TitleButtonCallsItsHandlerThenHides) {
    bool shownWhenCalled = false;
    play->DelegateOnTitle += [&] { shownWhenCalled = play->IsShown(); };
    ASSERT_TRUE(screens.Tap("BtnTitle"));
    EXPECT_TRUE(shownWhenCalled);
    EXPECT_FALSE(play->IsShown());
}

TEST_F(PlayScreenTest, ResetButtonOnlyCallsItsHandler) {
    int resets = 0;
    play->DelegateOnReset += [&] { ++resets; };
    // The button shows only while the stage asks for a reset, changing at most once a second.
    EXPECT_FALSE(screens.Tap("BtnReset"));
    App::Core::PlayingDataManager::I()->SetNeedBtnResetAppear(true);
    world.Seconds(1.1f);
    ASSERT_TRUE(screens.Tap("BtnReset"));
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(play->IsShown());
}

// SetStageNo only moves the target to 0, and the fill follows by a share of the gap: 0.8 becomes
// 0.736 after one frame, then about 0.677, and about 0.35 after ten.
TEST_F(PlayScreenTest, TheBarGlidesDownFromThePreviousStagesFill) {
    auto* bar = engine::Entik::FindObjectOfType<UIProgress>();
    auto* fill = ScreensScene::FindAny("Fill")->GetComponent<engine::Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(fill->type(), engine::ImageType::Filled);
    play->SetProgressImmediately(0.8f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.8f);
    screens.outGame->SetStageNo(2);
    float previous = 0.8f;
    for (int i = 0; i < 10; ++i) {
        world.rt.Frame();
        // Each 0.02 s frame closes 8 % of the remaining gap.
        EXPECT_NEAR(fill->fillAmount(), previous * 0.92f, 1e-4f) << "frame " << i;
        previous = fill->fillAmount();
    }
    world.Seconds(6.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.0f, 1e-4f);
    // A bar that closes a share of the gap gets ever nearer to 0 without having to land on it, so
    // a tiny remainder is accepted too.
    EXPECT_TRUE(engine::Mathf::Approximately(bar->currentProgress(), bar->targetProgress()) ||
                bar->currentProgress() < 1e-5f);
}

TEST_F(PlayScreenTest, BarAtItsTargetStaysStill) {
    auto* bar = engine::Entik::FindObjectOfType<UIProgress>();
    play->SetProgressImmediately(0.5f);
    world.rt.RunFrames(3);
    EXPECT_FLOAT_EQ(bar->currentProgress(), 0.5f);
    // A long frame cannot overshoot: the step is capped at the whole gap.
    play->SetProgress(1.0f);
    // At 8 % per 0.02 s the rate is 4 per second, so half a second would give a step of twice the
    // gap without the cap. This frame length also stays in force for the checks below.
    world.rt.SetFixedFrameTime(0.5f);
    world.rt.Frame();
    EXPECT_LE(bar->currentProgress(), 1.0f);
    EXPECT_GT(bar->currentProgress(), 0.5f);

    // A target only a rounding error away counts as reached: even a frame long enough to close
    // the whole gap leaves the bar where it is.
    auto* fill = ScreensScene::FindAny("Fill")->GetComponent<engine::Image>();
    play->SetProgressImmediately(0.5f);
    // The next float above 0.5 is only about 0.00000006 away.
    play->SetProgress(std::nextafter(0.5f, 1.0f));
    ASSERT_TRUE(engine::Mathf::Approximately(0.5f, bar->targetProgress()));
    world.rt.Frame();
    // Compared exactly on purpose: EXPECT_FLOAT_EQ allows four rounding steps and would miss a bar
    // that had moved by one.
    EXPECT_EQ(bar->currentProgress(), 0.5f);
    EXPECT_EQ(fill->fillAmount(), 0.5f);
    // Just beyond the engine's tolerance the bar moves.
    play->SetProgress(0.5f + 1e-5f);
    world.rt.Frame();
    EXPECT_EQ(bar->currentProgress(), 0.5f + 1e-5f);
}

TEST(PlayScreenDevTest, DevelopmentBuildsSwitchOffTheListedObjects) {
    for (bool dev : {false, true}) {
        UiTestWorld world;
        // Set before the scene loads, so objects that read the flag while being created already
        // see it.
        world.rt.application().isDevelopmentBuild = dev;
        ScreensScene screens(world);
        ASSERT_TRUE(screens.Load());
        screens.outGame->Play(false);
        engine::Entik* backdrop = ScreensScene::FindAny("BannerBackdrop");
        ASSERT_NE(backdrop, nullptr);
        // Reads the object's own switch, so the state of its parents cannot affect the result.
        EXPECT_EQ(backdrop->activeSelf(), !dev) << (dev ? "development" : "release");
    }
}

}  // namespace
}  // namespace vorro_test
