/*
 * Drives the review service from a request, through a launch, to the end of its card. A successful
 * request yields information that a launch takes, and both steps return operations that finish
 * while the runtime runs frames. While the card is up it holds game time and sound and takes every
 * touch; a click, a timer or its destruction ends it. The tests also cover refused launches,
 * chosen errors and a launch with no card.
 */
#include "platform/review/InAppReviewService.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_platform {
namespace {

class InAppReviewServiceTest : public ::testing::Test {
protected:
    InAppReviewServiceTest() {
        // At 60 frames a second the frame counts below read as time: 30 frames are half a second.
        runtime.SetFixedFrameTime(1.0f / 60.0f);
        runtime.CreateScene("Game");
    }
    InAppReviewService& service() { return InAppReviewService::Current(); }
    // Runs no frame when the operation is already done, and gives up after the given number; the
    // default 120 is two seconds.
    template <class Op> bool RunUntilDone(const std::shared_ptr<Op>& op, int frames = 120) {
        for (int i = 0; i < frames && !op->isDone(); ++i) runtime.Frame();
        return op->isDone();
    }
    // The checks here do not stop the test. If the request fails, the caller gets a default-made
    // PlayReviewInfo instead of an exception from reading an empty result.
    PlayReviewInfo Requested() {
        auto request = service().RequestReviewFlow();
        EXPECT_TRUE(RunUntilDone(request));
        EXPECT_EQ(request->error(), ReviewErrorCode::NoError);
        return request->GetResult().value_or(PlayReviewInfo{});
    }
    // Presses the button directly, without pointer routing, so it says nothing about what covers
    // what. The card must exist when this is called.
    void ClickCard() {
        auto* card = service().card()->transform()->Find("Card")->entik();
        card->GetComponent<engine::Button>()->Press();
    }

    engine::Runtime runtime;
};

TEST_F(InAppReviewServiceTest, RequestThenLaunchShowsTheCardUntilAClickClosesIt) {
    auto request = service().RequestReviewFlow();
    EXPECT_FALSE(request->isDone()) << "completes later, on the main thread";
    ASSERT_TRUE(RunUntilDone(request));
    ASSERT_EQ(request->error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->GetResult().has_value());

    auto launch = service().LaunchReviewFlow(*request->GetResult());
    EXPECT_TRUE(service().isCardVisible());
    // Ten seconds of frames, to show that no timer closes the card by default.
    runtime.RunFrames(600);
    EXPECT_FALSE(launch->isDone()) << "waits for the player";
    ClickCard();
    // The launch finishes within the click itself, before another frame runs; the card's
    // disappearance is checked one frame later.
    EXPECT_TRUE(launch->isDone());
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
    runtime.Frame();
    EXPECT_FALSE(service().isCardVisible());
    EXPECT_EQ(service().requestCount(), 1);
    EXPECT_EQ(service().launchCount(), 1);
}

TEST_F(InAppReviewServiceTest, TheCardIsASmallRateTheGamePanelOverTheGame) {
    // Pixels are read back below, so this test needs a backend that really draws.
    runtime.Module<engine::RenderSystem>().SetBackend(engine::CreateSoftwareRenderBackend(540, 960));
    service().LaunchReviewFlow(Requested());
    runtime.Frame();
    auto& rs = runtime.Module<engine::RenderSystem>();
    engine::RenderTexture frame(rs.screenWidth(), rs.screenHeight());
    rs.backend().ReadPixels({0, 0, rs.screenWidth(), rs.screenHeight()}, frame);
    ASSERT_TRUE(frame.SavePNG(std::string(VORRO_BINARY_DIR) + "/review_card.png"));
    // Rows count from the bottom, so this is 60 pixels below the middle of the 960-high screen.
    auto centre = frame.GetPixel(270, 480 - 60);
    EXPECT_GT(centre.r, 200) << "the cream card in the middle";
    auto corner = frame.GetPixel(10, 10);
    EXPECT_LT(corner.r, 60) << "dimmed around it";
}

// However the card goes, the game it covered goes on at its own pace.
TEST_F(InAppReviewServiceTest, TheCardIsModalTheGameWaitsUnderItAndGoesOnOnceItHasGone) {
    runtime.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
    auto& audio = runtime.Module<engine::AudioSystem>();
    audio.OpenDevice(engine::AudioDeviceKind::Null);
    struct Way {
        const char* what;
        std::function<void()> close;
    };
    // The second way changes the auto-close time while the card is already up, so the card must
    // follow the setting as it runs and not only as it was at launch.
    const Way ways[] = {
        {"a click", [&] { ClickCard(); }},
        {"by itself", [&] { service().set_cardAutoCloseSeconds(0.0f); }},
        {"destroyed with its scene", [&] { engine::Object::Destroy(service().card()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The second way leaves the time at zero. Without this reset the third round's card could
        // close by itself before it is checked.
        service().set_cardAutoCloseSeconds(-1.0f);
        // A scale other than 1 shows that closing the card brings back the game's own pace rather
        // than a fixed normal speed.
        engine::Time::set_timeScale(0.5f);
        auto launch = service().LaunchReviewFlow(Requested());
        ASSERT_TRUE(service().isCardVisible());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(audio.mixer().paused());
        double before = engine::Time::time();
        runtime.RunFrames(30);
        // Exact equality is meant: at scale zero the 30 frames must add nothing at all.
        EXPECT_EQ(engine::Time::time(), before) << "game time stood still under the card";
        // Every touch lands on the card, none on the game.
        for (engine::Vector2 p : {engine::Vector2{5, 5}, engine::Vector2{270, 480}, engine::Vector2{535, 955}})
            EXPECT_TRUE(engine::UISystem::Current().IsPointerOverUi(p)) << p.x << "," << p.y;

        way.close();
        // A click has finished the launch already and runs no frame here; the other ways get up to
        // three.
        ASSERT_TRUE(RunUntilDone(launch, 3));
        runtime.Frame();
        EXPECT_FALSE(service().isCardVisible());
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_FALSE(audio.mixer().paused());
        runtime.Frame();
        // One frame at half speed adds about 0.008 s, enough to show that the clock moves again.
        EXPECT_GT(engine::Time::time(), before);
        EXPECT_FALSE(engine::UISystem::Current().IsPointerOverUi({270, 480}));
    }
}

TEST_F(InAppReviewServiceTest, TheCardCoversTheBannerToo) {
    runtime.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
    auto& ads = AdMediationSdk::Current();
    ads.set_initDelaySeconds(0);
    ads.InitializeSdk();
    runtime.Frame();
    int clicks = 0;
    // Counts taps that reach the banner, so one leaking through the card would show up here.
    ads.Events(AdMediationSdk::AdKind::Banner).clicked.Add([&](const std::string&, const auto&) { ++clicks; });
    ads.CreateBanner("banner");
    ads.ShowBanner("banner");
    runtime.RunFrames(20);
    engine::Vector2 banner{270, 20};  // the strip along the bottom
    service().LaunchReviewFlow(Requested());
    ASSERT_TRUE(service().isCardVisible());
    engine::UISystem::Current().PointerDown(0, banner);
    engine::UISystem::Current().PointerUp(0, banner);
    EXPECT_EQ(clicks, 0) << "the banner took a tap through the review card";
    runtime.Frame();
    // The tap was not merely lost: it landed on the card over the banner's strip and closed it.
    EXPECT_FALSE(service().isCardVisible());
}

struct ErrorCase {
    const char* what;
    ReviewErrorCode requestError, launchError;
};

// Each case sets both errors, so nothing carries over from the case before. A failed request has
// no result to launch with, so that case ends early.
TEST_F(InAppReviewServiceTest, ChosenErrorsEndTheStepsThatTheyAreChosenFor) {
    const ErrorCase cases[] = {
        {"request fails", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError},
        {"launch fails", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service().set_requestError(c.requestError);
        service().set_launchError(c.launchError);
        auto request = service().RequestReviewFlow();
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(request->error(), c.requestError);
        if (c.requestError != ReviewErrorCode::NoError) {
            EXPECT_FALSE(request->GetResult().has_value());
            continue;
        }
        auto launch = service().LaunchReviewFlow(*request->GetResult());
        // A launch that is going to fail must not put a card up, not even before its operation
        // completes.
        EXPECT_FALSE(service().isCardVisible());
        ASSERT_TRUE(RunUntilDone(launch));
        EXPECT_EQ(launch->error(), c.launchError);
    }
}

// Each refusal is tested with its other causes removed. The second launch has fresh information,
// so only the card already showing can refuse it. The card is then closed before the used
// information is tried again, and 999 stands for information that no request here returned.
TEST_F(InAppReviewServiceTest, LaunchesWithStaleOrForeignInformationFail) {
    auto info = Requested();
    auto first = service().LaunchReviewFlow(info);
    auto whileShown = service().LaunchReviewFlow(Requested());
    ASSERT_TRUE(RunUntilDone(whileShown));
    EXPECT_EQ(whileShown->error(), ReviewErrorCode::ErrorLaunchingFlow);
    ClickCard();
    auto reused = service().LaunchReviewFlow(info);
    ASSERT_TRUE(RunUntilDone(reused));
    EXPECT_EQ(reused->error(), ReviewErrorCode::ErrorLaunchingFlow);
    auto foreign = service().LaunchReviewFlow(PlayReviewInfo{999});
    ASSERT_TRUE(RunUntilDone(foreign));
    EXPECT_EQ(foreign->error(), ReviewErrorCode::ErrorLaunchingFlow);
    // The refused launches leave the first one alone; the click completed it.
    EXPECT_TRUE(first->isDone());
}

TEST_F(InAppReviewServiceTest, AnAutoClosingCardEndsTheLaunchForRunsWithoutClicks) {
    service().set_cardAutoCloseSeconds(1.0f);
    auto launch = service().LaunchReviewFlow(Requested());
    // Half a second is short of the one-second limit, and the next 60 frames carry it past. The
    // countdown must not use game time, which stands still under the card.
    runtime.RunFrames(30);
    EXPECT_FALSE(launch->isDone());
    ASSERT_TRUE(RunUntilDone(launch, 60));
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
}

// With no card there is nothing to click, so the launch has to complete through frames alone.
TEST_F(InAppReviewServiceTest, WithoutTheCardALaunchCompletesByItself) {
    service().set_showsCard(false);
    auto launch = service().LaunchReviewFlow(Requested());
    EXPECT_FALSE(service().isCardVisible());
    ASSERT_TRUE(RunUntilDone(launch));
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
}

}  // namespace
}  // namespace vorro_platform
