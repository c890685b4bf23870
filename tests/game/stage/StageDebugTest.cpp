// What a development build changes in a stage: the clear mode, the finger marker, ball zoom.
#include <gtest/gtest.h>

#include "StageSceneFixture.h"
#include "engine/core/Transform.h"
#include "game/data/PlayingDataManager.h"

using namespace engine;
using App::Core::PlayingDataManager;

namespace {

class StageDebugTest : public vorro_test::StageSceneFixture {
protected:
    // Set in the constructor, which runs before SetUp and the test body, so the stage is played
    // with the flag already on.
    StageDebugTest() { world.rt.application().isDevelopmentBuild = true; }
    // The settings can only be flipped here, so each is read first; flipping one that is off would
    // switch it on for the next test.
    ~StageDebugTest() override {
        // The playing data lives for the whole process: leave it as found.
        auto* playing = PlayingDataManager::I();
        if (playing->WithClear()) playing->ToggleClearMode();
        if (playing->NeedShowFinger()) playing->ToggleNeedShowFinger();
        if (playing->GetNeedBallZoom()) playing->ToggleNeedBallZoom();
    }
};

TEST_F(StageDebugTest, WithTheClearModeOffAMergeRetriesAtOnceAndWithItOnItClears) {
    Play();
    stage()->DelegateOnClear();
    EXPECT_EQ(Status(), kInGameStatus::Retry);

    PlayingDataManager::I()->ToggleClearMode();
    Play();
    stage()->DelegateOnClear();
    // The clear comes in two stages: the status changes at once and becomes final within the next
    // 0.6 s.
    EXPECT_EQ(Status(), kInGameStatus::WillClear);
    RunSeconds(0.6f);
    EXPECT_EQ(Status(), kInGameStatus::Clear);
}

TEST_F(StageDebugTest, AMissWaitsThreeSecondsBeforeTheRetry) {
    Play();
    stage()->DelegateOnMiss();
    // The two runs end at 2.9 s and 3.1 s, on either side of the three-second wait.
    RunSeconds(2.9f);
    EXPECT_EQ(Status(), kInGameStatus::WillGameOver);
    RunSeconds(0.2f);
    EXPECT_EQ(Status(), kInGameStatus::Retry);
}

TEST_F(StageDebugTest, BallZoomScalesAndRaisesTheBallsAndRestoresThem) {
    Play();
    auto balls = Balls();
    ASSERT_FALSE(balls.empty());
    Vector3 position = balls[0]->transform()->position();
    Vector3 scale = balls[0]->transform()->localScale();
    PlayingDataManager::I()->ToggleNeedBallZoom();
    EXPECT_NEAR(balls[0]->transform()->localScale().x, scale.x * 1.5f, 1e-5f);
    EXPECT_NEAR(balls[0]->transform()->position().y, position.y + 0.2f, 1e-5f);
    PlayingDataManager::I()->ToggleNeedBallZoom();
    // Compared exactly, so the saved values must come back; dividing the enlarged scale by 1.5
    // could differ by a rounding error.
    EXPECT_EQ(balls[0]->transform()->localScale(), scale);
    EXPECT_EQ(balls[0]->transform()->position(), position);
}

TEST_F(StageDebugTest, TheFingerMarkerFollowsAStrokeOnlyWhenAskedFor) {
    Play();
    Transform* finger = Entik::Find("GameController")->transform()->Find("Finger");
    ASSERT_NE(finger, nullptr);
    // The last argument leaves the stroke held down, which is why the mouse-up is scripted by hand
    // below.
    RunUntil(Stroke(Segment({-2, 3, 0}, {-1, 3, 0}), false));
    EXPECT_FALSE(finger->entik()->activeSelf());
    long long f = Next();
    script->MouseUp(f, Screen({-1, 3, 0}));
    // Running one frame past the mouse-up lets the stroke end before the setting changes.
    RunUntil(f + 1);

    PlayingDataManager::I()->ToggleNeedShowFinger();
    RunUntil(Stroke(Segment({-2, 1, 0}, {-1, 1, 0}), false));
    EXPECT_TRUE(finger->entik()->activeSelf());
    EXPECT_NEAR(finger->position().x, -1.0f, 0.05f);
    EXPECT_NEAR(finger->position().y, 1.0f, 0.05f);
    f = Next();
    script->MouseUp(f, Screen({-1, 1, 0}));
    RunUntil(f + 1);
    EXPECT_FALSE(finger->entik()->activeSelf());
}

}  // namespace
