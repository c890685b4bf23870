// The clear and game-over screens on the real play scene: pop, pause, hand-over.
#include <gtest/gtest.h>

#include "ScreensScene.h"
#include "engine/core/Time.h"
#include "game/data/AppConfigReader.h"
#include "game/services/AdManager.h"
#include "platform/admediation/AdMediationSdk.h"
#include "game/ui/UIClearController.h"
#include "game/ui/UIGameOverController.h"

namespace vorro_test {
namespace {

// Plays the clear and game-over screens through their timed animations, stepping the clock and
// sampling scale or opacity on the way. Both open from a starting pose, animate, wait, call the
// handler attached to them and hide themselves. Handlers are therefore attached before the screen
// is opened. The remaining tests cut that sequence short, run the pop on its own, or hide the
// clear screen with and without an ad manager.
class ResultScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screens.Load());
        world.rt.Frame();
        screens.outGame->AllHide();
    }
    UiTestWorld world;
    ScreensScene screens{world};
};

// The title starts at scale 0, overshoots to about 1.2 at 0.2 s and is back at 1 by 0.26 s. The
// hand-over comes near 1.25 s, roughly a second after the title settles.
TEST_F(ResultScreensTest, ClearPopsItsTitleThenHandsOverOnceAndHides) {
    auto* clear = screens.outGame->ClearController();
    auto* title = ScreensScene::FindAny("TitleRect")->GetComponent<engine::RectTransform>();
    int nexts = 0;
    float handedOverAt = -1;
    // The clock has already advanced in SetUp, so the hand-over is measured from this moment and
    // not from zero.
    float start = engine::Time::time();
    clear->DelegateOnNext += [&] {
        ++nexts;
        handedOverAt = engine::Time::time() - start;
    };
    screens.outGame->Clear();
    EXPECT_TRUE(clear->IsShown());
    EXPECT_FLOAT_EQ(title->localScale().x, 0.0f);
    world.Seconds(0.2f);
    EXPECT_NEAR(title->localScale().x, 1.2f, 0.05f) << "grown past its size";
    world.Seconds(0.06f);
    EXPECT_NEAR(title->localScale().x, 1.0f, 1e-3f) << "settled";
    world.Seconds(1.2f);
    EXPECT_EQ(nexts, 1);
    EXPECT_NEAR(handedOverAt, 1.25f, 0.05f);
    EXPECT_FALSE(clear->IsShown());
    // Waits well past the hand-over to show that hiding leaves no timer behind that would call the
    // handler again.
    world.Seconds(2.0f);
    EXPECT_EQ(nexts, 1);
}

TEST_F(ResultScreensTest, ASecondGameOverFadesBackToTheScenesOpacity) {
    auto* over = screens.outGame->GameOverController();
    auto* bg = ScreensScene::FindAny("Bg")->GetComponent<engine::Image>();
    const float sceneAlpha = over->originalBgAlpha();
    ASSERT_NEAR(sceneAlpha, 0.55f, 1e-3f) << "captured from the scene";
    int retries = 0;
    over->DelegateOnRetry += [&] { ++retries; };
    // The first round ends with the screen hidden, and the second must again start at opacity 0
    // and climb to the same 0.55. Samples fall at 0.5 s (partway), 1.06 s (full) and 1.36 s
    // (handed over and hidden).
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        screens.outGame->GameOver();
        EXPECT_FLOAT_EQ(bg->color().a, 0.0f);
        world.Seconds(0.5f);
        EXPECT_GT(bg->color().a, 0.05f);
        EXPECT_LT(bg->color().a, sceneAlpha);
        world.Seconds(0.56f);
        EXPECT_NEAR(bg->color().a, sceneAlpha, 1e-3f);
        world.Seconds(0.3f);
        EXPECT_EQ(retries, round);
        EXPECT_FALSE(over->IsShown());
    }
}

TEST_F(ResultScreensTest, HidingTheClearScreenWithoutAnAdManagerStillHides) {
    auto* clear = screens.outGame->ClearController();
    screens.outGame->Clear();
    clear->Hide();
    EXPECT_FALSE(clear->IsShown());
}

TEST_F(ResultScreensTest, HidingTheClearScreenTakesTheRectangleAdAwayAndBringsTheBannerBack) {
    ZoLib::AppConfig config;
    config.MediationBannerAdUnitId_Android = "unit-banner";
    config.MediationRectangleAdUnitId_Android = "unit-rectangle";
    // The unit ids must be in place before the ad manager is set up.
    ZoLib::AppConfigReader::Instance().SetConfigForTests(config);
    auto& sdk = vorro_platform::AdMediationSdk::Current();
    sdk.set_drawOverlays(false);
    sdk.set_initDelaySeconds(0);
    sdk.InitializeSdk();
    world.rt.Frame();
    auto* ads = engine::Entik::Create("AdManager")->AddComponent<ZoLib::AdManager>();
    ads->Setup();
    world.rt.RunFrames(3);

    auto* clear = screens.outGame->ClearController();
    screens.outGame->Clear();
    ads->ShowRectangle();  // as the game manager does over the clear screen
    // Confirms that the rectangle has replaced the banner; otherwise the checks after Hide could
    // pass without Hide having done anything.
    ASSERT_TRUE(sdk.isViewShowing("unit-rectangle"));
    ASSERT_FALSE(sdk.isViewShowing("unit-banner"));
    clear->Hide();
    EXPECT_FALSE(clear->IsShown());
    EXPECT_FALSE(sdk.isViewShowing("unit-rectangle"));
    EXPECT_TRUE(sdk.isViewShowing("unit-banner"));
    // This fixture has no TearDown, so the shared config is put back here.
    ZoLib::AppConfigReader::Instance().SetConfigForTests(ZoLib::AppConfig{});
}

TEST_F(ResultScreensTest, AGameOverCutShortStillFadesToTheScenesOpacityNextTime) {
    auto* over = screens.outGame->GameOverController();
    auto* bg = ScreensScene::FindAny("Bg")->GetComponent<engine::Image>();
    // Read before the first GameOver, while the image still has the opacity from the scene.
    const float sceneAlpha = bg->color().a;
    screens.outGame->GameOver();
    world.Seconds(0.4f);
    screens.outGame->AllHide();  // hidden halfway through its fade
    // Makes sure the fade really was interrupted well below its goal. A screen that captured its
    // opacity afresh on opening would now take this lower value as the target.
    ASSERT_LT(bg->color().a, sceneAlpha - 0.1f);
    screens.outGame->GameOver();
    world.Seconds(1.06f);
    EXPECT_NEAR(bg->color().a, sceneAlpha, 1e-3f) << "not the opacity it had when it was cut short";
    EXPECT_NEAR(over->originalBgAlpha(), sceneAlpha, 1e-6f);
}

TEST_F(ResultScreensTest, PopSequenceWithDelayAndNoElementStillCallsBack) {
    auto* rect = ScreensScene::FindAny("Ribbon")->GetComponent<engine::RectTransform>();
    bool done = false;
    // The element drops to scale 0 immediately, even though the pop waits 0.5 s. At 0.4 s nothing
    // has moved; at 0.8 s the pop is finished and the callback has run.
    UIClearController::ScaleSequence(rect, 0.5f, [&] { done = true; });
    EXPECT_FLOAT_EQ(rect->localScale().x, 0.0f);
    world.Seconds(0.4f);
    EXPECT_FLOAT_EQ(rect->localScale().x, 0.0f) << "waits for its delay";
    world.Seconds(0.4f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(rect->localScale().x, 1.0f, 1e-3f);

    bool called = false;
    // With no element there is nothing to scale, but the callback must still come, since the
    // hand-over to the next step hangs on it.
    UIGameOverController::ScaleSequence(nullptr, 0.0f, [&] { called = true; });
    world.Seconds(0.1f);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace vorro_test
