// The cards a new player meets over the first stages (the review prompt after stage 3, the first
// interstitial before stage 4), played from a fresh data folder with the shipped pacing: one card
// at a time, the game waiting under each, and no touch on a card reaching the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowWorld.h"
#include "engine/ui/UISystem.h"
#include "platform/admediation/AdOverlay.h"
#include "platform/review/InAppReviewService.h"

namespace {

using namespace vorro_test;
using vorro_platform::AdMediationSdk;
using vorro_platform::InAppReviewService;

// Watches every frame it steps: which card is up, and what the game does under it.
class CardWatch {
public:
    explicit CardWatch(FlowWorld& world) : world_(world) {}

    bool AdUp() const { return AdMediationSdk::Current().isFullscreenShowing(); }
    static bool ReviewUp() { return InAppReviewService::Current().isCardVisible(); }
    bool CardUp() const { return AdUp() || ReviewUp(); }

    // One frame, as a player who looks at a card for a while and then taps it away.
    void Step() {
        State before = Read();
        world_.rt().Frame();
        State after = Read();
        bool ad = AdUp(), review = ReviewUp();
        EXPECT_FALSE(ad && review) << "an ad and the review card together at frame " << world_.Frame();
        if (ad && !wasAd_) shown.push_back("ad");
        if (review && !wasReview_) shown.push_back("review");
        wasAd_ = ad;
        wasReview_ = review;
        if (before.card != kNoCard && after.card == before.card) {
            // Under a card the game waits: its clock stands, the cover does not move, no stage
            // plays and no screen the player could see changes. (A stage scene asked for before
            // the card came may finish loading behind the cover.)
            EXPECT_EQ(after.time, before.time) << "game time ran under a card at frame " << world_.Frame();
            EXPECT_EQ(after.stage, before.stage);
            EXPECT_EQ(after.cover, before.cover) << "the cover moved under a card at frame " << world_.Frame();
            EXPECT_NE(after.status, kInGameStatus::Playing) << "a stage played under a card at frame " << world_.Frame();
            if (!after.cover) {
                EXPECT_EQ(after.screen, before.screen) << "a screen changed under a card at frame " << world_.Frame();
            }
        }
        cardFrames_ = after.card == before.card && after.card != kNoCard ? cardFrames_ + 1 : 0;
        if (cardFrames_ == 30 && ad) TapUnderTheCard();
        if (cardFrames_ >= 90) CloseTheCard();
    }

    bool Until(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
            if (::testing::Test::HasFailure()) return false;
        }
        return false;
    }

    std::vector<std::string> shown;
    int tapsUnderCards = 0;

private:
    enum Card { kNoCard, kAd, kReview };
    struct State {
        Card card;
        double time;
        int stage;
        int screen;
        kInGameStatus status;
        bool cover;
    };
    State Read() const {
        auto* outGame = world_.OutGame();
        return {AdUp() ? kAd : ReviewUp() ? kReview : kNoCard,
                world_.rt().time().time,
                FlowWorld::Playing().StageNo(),
                outGame ? static_cast<int>(outGame->CurrentStatus()) : -1,
                world_.Status(),
                world_.CoverUp()};
    }
    engine::Vector2 BallPoint() const {
        auto balls = engine::Entik::FindObjectsOfType<App::Vorro::Ball>();
        const engine::Camera* camera = FlowWorld::StageCamera();
        if (camera && !balls.empty()) return camera->WorldToScreenPoint(balls.front()->transform()->position()).xy();
        return {FlowWorld::kWidth * 0.5f, FlowWorld::kHeight * 0.45f};
    }
    // A press and release at `at` over the next two frames (stepped by Step).
    void Press(engine::Vector2 at) {
        long long f = world_.Frame() + 1;
        world_.script->MouseDown(f, at);
        world_.script->MouseUp(f + 1, at);
    }
    // The stage's ball, under the card: the card takes the touch.
    void TapUnderTheCard() {
        engine::Vector2 at = BallPoint();
        EXPECT_TRUE(engine::UISystem::Current().IsPointerOverUi(at)) << "the stage shows through a card";
        Press(at);
        ++tapsUnderCards;
    }
    void CloseTheCard() {
        if (pressing_ > world_.Frame()) return;
        pressing_ = world_.Frame() + 3;
        auto& sdk = AdMediationSdk::Current();
        if (AdUp()) {
            if (sdk.showingSecondsLeft() > 0 || !sdk.overlay() || !sdk.overlay()->closeButton()) return;
            Press(FlowWorld::CenterOf(sdk.overlay()->closeButton()));
        } else if (ReviewUp()) {
            // The review card closes at a tap anywhere; this one lands over the stage's ball.
            engine::Vector2 at = BallPoint();
            EXPECT_TRUE(engine::UISystem::Current().IsPointerOverUi(at)) << "the stage shows through the review card";
            Press(at);
            ++tapsUnderCards;
        }
    }

    FlowWorld& world_;
    bool wasAd_ = false, wasReview_ = false;
    int cardFrames_ = 0;
    long long pressing_ = 0;
};

struct CardsCase {
    const char* name;
    float reviewRequestSeconds;  // how long the review service takes to answer the request
    std::vector<std::string> shown;
};

class OneCardAtATime : public ::testing::TestWithParam<CardsCase> {};

TEST_P(OneCardAtATime, StagesOneToFourFromAFreshFolderShowEachCardAloneWithTheGameWaitingUnderIt) {
    FlowWorld world;  // the shipped pacing: first interstitial at the third move, first review after stage 3
    AdMediationSdk::Behaviour ads;
    ads.loadDelaySeconds = 0.0f;
    ads.bannerLoadDelaySeconds = 0.0f;
    ads.interstitialSeconds = 1.0f;
    world.adsBehaviour = ads;
    world.Launch();
    AdMediationSdk::Current().set_drawOverlays(true);  // the cards take touches as the player sees them
    auto& review = InAppReviewService::Current();
    review.set_requestSeconds(GetParam().reviewRequestSeconds);
    CardWatch watch(world);

    for (int stage = 1; stage <= 4; ++stage) {
        ASSERT_TRUE(watch.Until([&] { return world.StageReady(stage) && !watch.CardUp(); }))
            << "stage " << stage << " never became playable";
        // Play starts with the stage's recorded solution; its first press starts play.
        long long end = world.DrawSolution(stage);
        ASSERT_TRUE(watch.Until([&] { return world.Frame() >= end; }));
        ASSERT_TRUE(watch.Until([&] {
            return FlowWorld::Playing().StageNo() == stage + 1 && world.StageReady(stage + 1) && !watch.CardUp();
        })) << "stuck after stage " << stage;
        // The touches a card took started nothing: the next stage still waits for its first touch.
        EXPECT_TRUE(world.Manager()->WillPlayPending()) << "after stage " << stage;
    }
    EXPECT_EQ(watch.shown, GetParam().shown);
    EXPECT_EQ(watch.tapsUnderCards, 2);
    EXPECT_EQ(review.launchCount(), 1);
    EXPECT_EQ(AdMediationSdk::Current().shows(AdMediationSdk::AdKind::Interstitial), 1);
    for (int stage = 1; stage <= 4; ++stage) EXPECT_TRUE(App::Core::UserDataHelper::IsClear(stage)) << stage;
}

INSTANTIATE_TEST_SUITE_P(
    Order, OneCardAtATime,
    // The shipped service answers at once: the review card comes over the clear screen, and the
    // ad after it. A slow answer arrives while the ad is up: the review card waits for it.
    ::testing::Values(CardsCase{"ReviewOverTheClearScreenThenTheAd", 0.1f, {"review", "ad"}},
                      CardsCase{"AnAnswerDuringTheAdWaitsForItToClose", 2.5f, {"ad", "review"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The review card can be up when the game moves on by another way than the clear screen (here
// the manager is told to move on directly): the interstitial due then waits for the card.
TEST(OneCardAtATimeMovingOn, AnInterstitialDueWhileTheReviewCardIsUpShowsOnlyOnceTheCardHasClosed) {
    auto settings = DefaultSettings();
    settings["interstitial_start_count"] = 0;
    settings["interstitial_interval_count"] = 0;
    FlowWorld world(settings);
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    auto& sdk = AdMediationSdk::Current();
    ASSERT_TRUE(world.RunUntil([&] { return sdk.IsInterstitialReady("test-interstitial-android"); }));
    auto& review = InAppReviewService::Current();
    auto request = review.RequestReviewFlow();
    ASSERT_TRUE(world.RunUntil([&] { return request->isDone(); }));
    ASSERT_TRUE(request->GetResult().has_value());
    review.LaunchReviewFlow(*request->GetResult());
    ASSERT_TRUE(review.isCardVisible());

    world.Manager()->NextStage();
    world.rt().RunFrames(30);
    EXPECT_FALSE(sdk.isFullscreenShowing()) << "the ad came over the review card";
    EXPECT_EQ(world.Events("watch_interstitial").size(), 1u);
    review.CloseCard();
    world.rt().RunFrames(2);
    EXPECT_TRUE(sdk.isFullscreenShowing());
    EXPECT_EQ(sdk.shows(AdMediationSdk::AdKind::Interstitial), 1);
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.StageReady(2);
    }));
}

}  // namespace
