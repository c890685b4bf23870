#include "platform/admediation/AdOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_platform {
namespace {

using Kind = AdMediationSdk::AdKind;

// Compares the three colour channels and ignores alpha. With the default tolerance an expected 18
// accepts 8 to 28, which leaves room for blending and rounding.
bool Near(engine::Color32 c, int r, int g, int b, int tolerance = 10) {
    auto near = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// A software-rendered 750 x 1334 screen with an initialised SDK; 0.1 s frames.
class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        // The renderer is in place before the first frame, so the overlay is laid out for this
        // screen size and its pixels can be read back.
        rt.Module<engine::RenderSystem>().SetBackend(
            engine::CreateSoftwareRenderBackend(750, 1334));
        rt.SetFixedFrameTime(0.1f);
        AdMediationSdk::Behaviour b;
        b.loadDelaySeconds = 0;
        b.bannerLoadDelaySeconds = 0;
        b.interstitialSeconds = 1.0f;
        b.rewardedSeconds = 2.0f;
        sdk().set_behaviour(b);
        sdk().set_initDelaySeconds(0);
        sdk().InitializeSdk();
        rt.Frame();
        // Loads and displays are not recorded, so the lists hold just what a tap or the countdown
        // brings about.
        for (Kind kind : {Kind::Interstitial, Kind::Rewarded, Kind::Banner}) {
            std::string k = AdMediationSdk::KindName(kind);
            auto& e = sdk().Events(kind);
            e.hidden.Add(
                [this, k](const std::string&, const auto&) { events.push_back(k + ":hidden"); });
            e.clicked.Add(
                [this, k](const std::string&, const auto&) { events.push_back(k + ":clicked"); });
            e.rewardReceived.Add([this, k](const std::string&, const auto&, const auto&) {
                events.push_back(k + ":reward");
            });
        }
    }
    AdMediationSdk& sdk() { return AdMediationSdk::Current(); }
    // The first frame completes the load, as its delay is zero, and the second brings up the card.
    // That second frame already counts towards the countdown.
    void Show(Kind kind) {
        if (kind == Kind::Interstitial)
            sdk().LoadInterstitial("inter");
        else
            sdk().LoadRewardedAd("rew");
        rt.Frame();
        if (kind == Kind::Interstitial)
            sdk().ShowInterstitial("inter");
        else
            sdk().ShowRewardedAd("rew");
        rt.Frame();
    }
    static engine::Vector2 Centre(engine::RectTransform* r) {
        engine::Vector3 c[4];
        r->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre. The result is
        // passed to Tap() as a screen position.
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // A tap through the UI's pointer routing, as a finger would make it.
    void Tap(engine::Vector2 at) {
        // Press and release use the same pointer and point with no frame between, so the tap's
        // effect can be checked right after the call.
        engine::UISystem::Current().PointerDown(0, at);
        engine::UISystem::Current().PointerUp(0, at);
    }
    // Runs a frame to draw the current state, then keeps the whole picture in frame, so further
    // pixels can be read without drawing again.
    engine::Color32 Render(float x, float y) {
        rt.Frame();
        auto& rs = rt.Module<engine::RenderSystem>();
        frame = std::make_unique<engine::RenderTexture>(rs.screenWidth(), rs.screenHeight());
        rs.backend().ReadPixels({0, 0, rs.screenWidth(), rs.screenHeight()}, *frame);
        return frame->GetPixel(static_cast<int>(x), static_cast<int>(y));
    }

    engine::Runtime rt;
    std::vector<std::string> events;
    std::unique_ptr<engine::RenderTexture> frame;
};

TEST_F(AdOverlayTest, AnInterstitialCardCoversTheScreenAndClosesOnlyByItsButtonAfterTheCountdown) {
    Show(Kind::Interstitial);
    AdOverlay* overlay = sdk().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isCardVisible());
    EXPECT_FALSE(overlay->isCloseVisible());
    // The card takes every pointer: nothing reaches the game below.
    auto& ui = engine::UISystem::Current();
    for (engine::Vector2 p :
         {engine::Vector2{5, 5}, engine::Vector2{375, 667}, engine::Vector2{740, 1320}})
        EXPECT_TRUE(ui.IsPointerOverUi(p)) << p.x << "," << p.y;
    EXPECT_NE(engine::EventSystem::current(), nullptr);  // the overlay routes taps itself
    // The card is drawn: its dark blue fills the screen's edge.
    EXPECT_TRUE(Near(Render(10, 600), 18, 38, 82)) << int(frame->GetPixel(10, 600).r);

    Tap(Centre(overlay->adBody()));
    EXPECT_EQ(events, std::vector<std::string>{"interstitial:clicked"});
    // The position comes from the button's rectangle, which can be read while the button is still
    // hidden. It is kept for the second tap after the countdown.
    engine::Vector2 close = Centre(overlay->closeButton());
    EXPECT_GT(close.x, 600);
    EXPECT_GT(close.y, 1180);
    Tap(close);  // hidden before the countdown ends: nothing
    EXPECT_TRUE(sdk().isFullscreenShowing());

    // Show() and Render() have each used a frame of the 1 s countdown, so ten more take it past
    // the end.
    rt.RunFrames(10);
    EXPECT_TRUE(overlay->isCloseVisible());
    Tap(close);
    EXPECT_EQ(events.back(), "interstitial:hidden");
    EXPECT_FALSE(sdk().isFullscreenShowing());
    EXPECT_FALSE(overlay->isCardVisible());
    // The closing press's release still lands on the ad, never on the game.
    EXPECT_TRUE(overlay->isShieldUp());
    EXPECT_TRUE(ui.IsPointerOverUi({375, 667}));
    // The shield stays up for the frame in which the card closed and comes down in this one.
    rt.Frame();
    EXPECT_FALSE(overlay->isShieldUp());
    EXPECT_FALSE(ui.IsPointerOverUi({375, 667}));  // the game takes touches again
}

TEST_F(AdOverlayTest, ARewardedCardClosedByTapEarlyGrantsNothingAndWatchedToTheEndGrantsTheReward) {
    Show(Kind::Rewarded);
    AdOverlay* overlay = sdk().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isCloseVisible());  // a rewarded ad may be closed at any time
    Tap(Centre(overlay->closeButton()));
    EXPECT_EQ(events, std::vector<std::string>{"rewarded:hidden"});

    events.clear();
    // Showing an ad uses it up, so the second round loads a new one.
    Show(Kind::Rewarded);
    // Twenty frames plus the one spent in Show() make 2.1 s, just over the 2 s countdown, so the
    // reward comes before the close.
    rt.RunFrames(20);
    Tap(Centre(sdk().overlay()->closeButton()));
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded:reward", "rewarded:hidden"}));
}

TEST_F(AdOverlayTest, TheBannerIsAStripAtTheBottomInItsBackgroundColourAndTakesItsTaps) {
    sdk().CreateBanner("ban");
    sdk().SetBannerBackgroundColor("ban", engine::Color(1, 0, 0, 1));
    sdk().ShowBanner("ban");
    auto& ui = engine::UISystem::Current();
    // The creative leaves (750 - 640) / 2 = 55 units free on each side. x = 20 lies in that margin
    // and shows the background, while x = 375 lies on the creative.
    EXPECT_TRUE(Near(Render(20, 50), 255, 0, 0));  // the background beside the 640-wide creative
    EXPECT_FALSE(Near(frame->GetPixel(375, 50), 255, 0, 0));
    EXPECT_TRUE(ui.IsPointerOverUi({375, 50}));
    EXPECT_FALSE(
        ui.IsPointerOverUi({375, 150}));  // above the 100-unit strip the game takes touches
    Tap({375, 50});
    EXPECT_EQ(events, std::vector<std::string>{"banner:clicked"});
    sdk().HideBanner("ban");
    // Hiding is checked after a frame has passed, when the strip no longer takes touches.
    rt.Frame();
    EXPECT_FALSE(ui.IsPointerOverUi({375, 50}));
}

TEST_F(AdOverlayTest, ABannerShowsItsCreativeOnlyOnceItsAdHasLoaded) {
    // Starts from the defaults and replaces the fixture's settings, so the banner now takes 0.5 s
    // to load and then fails.
    AdMediationSdk::Behaviour b;
    b.bannerLoadDelaySeconds = 0.5f;
    b.failViews = true;
    sdk().set_behaviour(b);
    sdk().CreateBanner("ban");
    sdk().SetBannerBackgroundColor("ban", engine::Color(0, 0, 1, 1));
    sdk().ShowBanner("ban");
    EXPECT_TRUE(Near(Render(375, 50), 0, 0, 255));  // loading: the background only
    // Render() has used one frame, so six more reach 0.7 s and the load has failed by then.
    rt.RunFrames(6);
    EXPECT_TRUE(Near(Render(375, 50), 0, 0, 255));  // failed: still empty

    b.failViews = false;
    sdk().set_behaviour(b);
    // The first banner has already had its failed load, so a new unit is created to load under the
    // changed setting.
    sdk().CreateBanner("other");
    sdk().ShowBanner("other");
    rt.RunFrames(6);
    EXPECT_TRUE(Near(Render(375, 50), 219, 237, 255, 14));  // the light test creative
}

TEST_F(AdOverlayTest, TheRectangleIsABoxAtTheBottomCentre) {
    sdk().CreateMRec("rect");
    sdk().ShowMRec("rect");
    // The returned colour is not needed; the call is made for its frame, which lays out the box
    // before the touch checks.
    Render(375, 250);
    auto& ui = engine::UISystem::Current();
    EXPECT_TRUE(ui.IsPointerOverUi({375, 250}));
    // The box is centred, so it spans 75 to 675 across and 0 to 500 up. This point is just inside
    // the left edge and close to the bottom, and 60 below is just outside.
    EXPECT_TRUE(ui.IsPointerOverUi({80, 10}));
    EXPECT_FALSE(ui.IsPointerOverUi({60, 250}));   // beside the 600-wide box
    EXPECT_FALSE(ui.IsPointerOverUi({375, 520}));  // above the 500-high box
}

TEST_F(AdOverlayTest, AWiderScreenKeepsTheCardsLayout) {
    // The size changes before the card is shown, so its layout is made for the new screen.
    rt.Module<engine::RenderSystem>().SetScreenSize(1080, 2340);
    Show(Kind::Interstitial);
    rt.RunFrames(10);
    engine::Vector2 close = Centre(sdk().overlay()->closeButton());
    // 750 canvas units across 1080 pixels: the button sits 24 units (34.6 px) in from the corner.
    EXPECT_NEAR(close.x, 1080 - (24 + 48) * 1.44f, 2.0f);
    // The scale is 1080 / 750 = 1.44. The centre lies 72 units from the right edge and 68 from the
    // top, which is about 103.7 and 97.9 pixels, so it is expected near (976.3, 2242.1).
    EXPECT_NEAR(close.y, 2340 - (20 + 48) * 1.44f, 2.0f);
    // The tap uses the computed centre, so it also shows that touches follow the scaled layout.
    Tap(close);
    EXPECT_EQ(events.back(), "interstitial:hidden");
}

// The overlay is made for the first ad it shows and kept across scene loads. A banner shown over
// a scene with its own pointer routing (the consent scene) must not leave the overlay relying on
// that scene's event system: once the scene is gone, a card shown later still takes its taps.
TEST_F(AdOverlayTest, ACardShownAfterTheBannersSceneHasGoneStillClosesByItsButton) {
    auto* script =
        rt.Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
    engine::Scene* first = engine::SceneManager::CreateScene("First");
    engine::SceneManager::SetActiveScene(first);
    engine::Entik::Create("EventSystem")->AddComponent<engine::EventSystem>();
    sdk().CreateBanner("banner");
    sdk().ShowBanner("banner");
    rt.Frame();
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Second"));
    engine::SceneManager::UnloadSceneAsync(first);
    rt.RunFrames(2);
    ASSERT_EQ(engine::SceneManager::GetSceneByName("First"), nullptr);

    Show(Kind::Interstitial);
    rt.RunFrames(10);
    ASSERT_TRUE(sdk().overlay()->isCloseVisible());
    engine::Vector2 close = Centre(sdk().overlay()->closeButton());
    long long f = rt.time().frameCount + 1;
    script->MouseDown(f, close).MouseUp(f + 1, close);
    rt.RunFrames(3);
    EXPECT_FALSE(sdk().isFullscreenShowing());
    EXPECT_EQ(events, std::vector<std::string>{"interstitial:hidden"});
}

}  // namespace
}  // namespace vorro_platform
