/*
 * Checks the rules of a stage from the player's side: when play starts, which strokes draw, when
 * the balls are let go, when the reset flag rises and how clear and miss exclude each other. Most
 * tests call Play, queue touches for exact frames, run up to a frame and then read the lines,
 * balls or status. The end of play and the deaths are triggered by direct calls on the stage or a
 * ball, so no physical merge or fall has to be staged. The feedback tests add a sound manager and
 * compare the camera position frame by frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StageSceneFixture.h"
#include "engine/assets/EntikFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/data/PlayingDataManager.h"
#include "game/services/SoundManager.h"
#include "game/stage/DrawPoint.h"

using namespace engine;
using App::Core::Define;
using App::Vorro::Ball;
using App::Vorro::Line;
using App::Vorro::Stage;

namespace {

class StageTest : public vorro_test::StageSceneFixture {
protected:
    std::vector<Line*> Lines() { return Entik::FindObjectsOfType<Line>(); }
    // A held ball is a kinematic body. One released ball is enough for false, and a scene without
    // balls counts as held.
    bool BallsHeld() {
        for (auto* b : Balls())
            if (!b->GetComponent<Rigidbody2D>()->isKinematic()) return false;
        return true;
    }
};

TEST(StageNumbersTest, TheBallNumberCyclesThroughTenValues) {
    struct Case {
        int stage;
        Define::kBall ball;
    };
    // The value is 2 to the power of the stage's place in its group of ten: stage 20 is the tenth
    // of its group and gives 1024, stage 21 starts again at 2.
    for (auto c : {Case{1, Define::kBall::Ball2}, Case{2, Define::kBall::Ball4}, Case{10, Define::kBall::Ball1024},
                   Case{11, Define::kBall::Ball2}, Case{21, Define::kBall::Ball2}, Case{20, Define::kBall::Ball1024}}) {
        EXPECT_EQ(Stage::BallTypeForStage(c.stage), c.ball) << "stage " << c.stage;
    }
}

TEST_F(StageTest, PlayedAloneTheSceneStartsHalfASecondAfterPreparation) {
    // The scene is loaded directly, not through Play, because the test itself has to catch the
    // frame on which the status changes.
    ASSERT_TRUE(world.rt.LoadSceneNow("VorroStage"));
    auto* c = GameServiceLocator::GetGameController();
    ASSERT_NE(c, nullptr);
    long long playingFrame = -1;
    for (int i = 0; i < 120 && playingFrame < 0; ++i) {
        world.rt.Frame();
        if (c->ObservableStatus().value() == kInGameStatus::Playing) playingFrame = world.rt.time().frameCount;
    }
    // Three frame steps of preparation, then 0.5 s (30 frames).
    EXPECT_EQ(playingFrame, 3 + 30);
}

TEST_F(StageTest, ATapLeavesAMarkerDrawsNothingAndStillReleasesTheBalls) {
    Play();
    EXPECT_TRUE(BallsHeld());
    Vector3 at{0.5f, 4.5f, 0};
    long long f = Next();
    script->MouseDown(f, Screen(at));
    // Press and release share one point with no move between them, which is what makes this a tap
    // and not a stroke.
    script->MouseUp(f + 1, Screen(at));
    RunUntil(f + 3);
    auto markers = Entik::FindObjectsOfType<App::Vorro::DrawPoint>();
    ASSERT_EQ(markers.size(), 1u);
    // The point went from world to screen and back, so a small error is allowed.
    EXPECT_NEAR(markers[0]->transform()->position().x, at.x, 0.02f);
    EXPECT_NEAR(markers[0]->transform()->position().y, at.y, 0.02f);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(BallsHeld());
}

TEST_F(StageTest, AStrokeThatStartsOnABallIsRefused) {
    Play();
    Vector3 ball = Balls()[0]->transform()->position();
    // The two extra frames run past the release, so a late line, marker or ball release would show
    // as well.
    RunUntil(Stroke(Segment(ball, ball + Vector3{1.5f, -1.5f, 0})) + 2);
    // A Line object may exist after a refused stroke, so the test asks that none of them holds
    // points.
    for (auto* line : Lines()) EXPECT_TRUE(line->Points().empty());
    EXPECT_TRUE(Entik::FindObjectsOfType<App::Vorro::DrawPoint>().empty());
    EXPECT_TRUE(BallsHeld());
}

TEST_F(StageTest, AStrokeCrossingABallPausesAtItsEdgeAndResumesOnlyNearThePause) {
    Play();
    Ball* target = Balls()[0];
    Vector3 c = target->transform()->position();
    // Straight through the ball from its left, out the right, then back to where it paused.
    auto points = Segment(c + Vector3{-1.5f, 0, 0}, c + Vector3{1.5f, 0, 0});
    // The stroke is left unreleased so that the line is still the current one and can be resumed.
    RunUntil(Stroke(points, false));
    Line* line = stage()->currentLine();
    ASSERT_NE(line, nullptr);
    float furthest = -100;
    for (auto& p : line->Points()) furthest = std::max(furthest, p.x);
    // The points right of the ball were queued too, yet the line has to end between 0.8 and 0.5
    // left of the centre, at the ball's near edge.
    EXPECT_LT(furthest, c.x - 0.5f);
    EXPECT_GT(furthest, c.x - 0.8f);
    size_t paused = line->Points().size();
    // Far from the pause point nothing is added; near it drawing resumes.
    long long f = Next();
    // First a point 1.2 above the ball's centre, which is too far from the pause. The next one
    // lies 0.1 left of the pause and 0.2 above it, about 0.22 away, and adds exactly one point.
    script->MouseMove(f, Screen(c + Vector3{0, 1.2f, 0}));
    script->MouseMove(f + 1, Screen(Vector3{furthest - 0.1f, c.y + 0.2f, 0}));
    script->MouseUp(f + 2, Screen(Vector3{furthest - 0.1f, c.y + 0.2f, 0}));
    // The two moves are run one frame at a time so that each can be checked alone.
    RunUntil(f);
    EXPECT_EQ(line->Points().size(), paused);
    RunUntil(f + 1);
    EXPECT_EQ(line->Points().size(), paused + 1);
}

TEST_F(StageTest, AStrokeThatStartsOnAnEarlierLineIsRefused) {
    Play();
    RunUntil(Stroke(Segment({-2, 4, 0}, {2, 4, 0})) + 1);
    ASSERT_EQ(Lines().size(), 1u);
    // The middle of the stroke is taken through the mesh object's transform, so the point follows
    // the line if it has moved since the release.
    Vector3 onLine = Lines()[0]->meshObject()->transform()->TransformPoint({0, 4, 0});
    onLine.z = 0;
    // Makes sure that the second stroke really starts on the line; otherwise the refusal would not
    // be tested.
    ASSERT_TRUE(stage()->HitTestAnything2D(onLine));
    RunUntil(Stroke(Segment(onLine, onLine + Vector3{0, -1, 0})) + 2);
    int drawn = 0;
    // Counts drawn lines and not Line objects, since the refused stroke may leave an undrawn one.
    for (auto* l : Lines()) drawn += l->IsDraw() ? 1 : 0;
    EXPECT_EQ(drawn, 1);
}

TEST_F(StageTest, TheResetFlagWaitsFiveSecondsForRestingBallsAndTenForRollingOnes) {
    Play();
    auto* playing = App::Core::PlayingDataManager::I();
    long long f = Next();
    script->MouseDown(f, Screen({0, 4.8f, 0}));
    script->MouseUp(f + 1, Screen({0, 4.8f, 0}));
    // The wait is measured from the frame of the release, when the balls are let go. The flag is
    // still down after 4.9 s and up after 5.2 s; the ten-second case has its own test below.
    RunUntil(f + 1);
    RunSeconds(4.9f);
    EXPECT_FALSE(playing->GetNeedBtnResetAppear());
    RunSeconds(0.3f);
    EXPECT_TRUE(playing->GetNeedBtnResetAppear());
}

TEST_F(StageTest, WithABallStillRollingTheResetFlagWaitsForTenSeconds) {
    struct KeepRolling : Component {
        VORRO_COMPONENT(KeepRolling)
        void FixedUpdate() override {
            // Back and forth in half-second swings: never at rest, never far from home.
            auto* b = GetComponent<Rigidbody2D>();
            // A held ball is left alone, so the swings begin with its release.
            if (!b || b->isKinematic()) return;
            // Doubling the time and cutting it to a whole number gives a new value each half
            // second: 0.3 s gives 0 and a push right, 0.7 s gives 1 and a push left. At speed 0.4
            // one swing covers about 0.2.
            float direction = static_cast<int>(Time::time() * 2.0f) % 2 == 0 ? 1.0f : -1.0f;
            // The vertical speed is passed through unchanged, so gravity and contacts still act on
            // the ball.
            b->set_velocity({0.4f * direction, b->velocity().y});
        }
    };
    Play();
    Balls()[0]->entik()->AddComponent<KeepRolling>();
    auto* playing = App::Core::PlayingDataManager::I();
    long long f = Next();
    script->MouseDown(f, Screen({0, 4.8f, 0}));
    script->MouseUp(f + 1, Screen({0, 4.8f, 0}));
    RunUntil(f + 1);
    RunSeconds(9.8f);
    EXPECT_FALSE(playing->GetNeedBtnResetAppear());
    RunSeconds(0.4f);
    EXPECT_TRUE(playing->GetNeedBtnResetAppear());
}

TEST_F(StageTest, AMergeThenADeathBeforeHalfASecondEndsInClear) {
    Play();
    stage()->DelegateOnClear();
    RunSeconds(0.2f);
    // The miss comes 0.2 s after the clear and must be ignored, as the first result decides.
    stage()->DelegateOnMiss();
    RunSeconds(1.5f);
    EXPECT_EQ(Status(), kInGameStatus::Clear);
    // The recorded history is searched too, because a brief wrong status would not show in the
    // final one.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kInGameStatus::WillGameOver), 0);
}

TEST_F(StageTest, ADeathThenAMergeEndsInRetry) {
    Play();
    stage()->DelegateOnMiss();
    RunSeconds(0.2f);
    stage()->DelegateOnClear();
    // This is 0.8 s after the miss and the status still waits; at 1.1 s it has moved on to Retry.
    RunSeconds(0.6f);
    EXPECT_EQ(Status(), kInGameStatus::WillGameOver);
    RunSeconds(0.3f);
    EXPECT_EQ(Status(), kInGameStatus::Retry);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kInGameStatus::WillClear), 0);
}

TEST_F(StageTest, TouchesOutsidePlayDoNothingAndACutOffStrokeNeverBecomesABody) {
    Play();
    // No release is queued, so the finger is still down when play ends.
    RunUntil(Stroke(Segment({-2, 3, 0}, {0, 2, 0}), false));
    Line* line = stage()->currentLine();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->IsDraw());
    stage()->DelegateOnClear();  // play ends while the finger is down
    // The status changes within the call itself, before another frame runs.
    EXPECT_EQ(Status(), kInGameStatus::WillClear);
    long long f = Next();
    script->MouseUp(f, Screen({0, 2, 0}));
    RunUntil(f + 2);
    // The release arrives after play has ended, so the line stays without a body.
    EXPECT_EQ(line->body(), nullptr);
    // A new stroke now draws nothing.
    size_t before = Lines().size();
    RunUntil(Stroke(Segment({-2, -1, 0}, {2, -1, 0})) + 2);
    EXPECT_EQ(Lines().size(), before);
}

class StageFeedbackTest : public vorro_test::StageSceneFixture {
protected:
    // A sound manager with a real effect source, as the root scene carries one.
    AudioSource* AddSoundManager() {
        // Each ref names the id of a child, which links the manager's two source fields to the
        // audio sources of Bgm and Se.
        auto doc = nlohmann::json::parse(R"({"name": "Sound", "components": [
            {"type": "SoundManager", "id": "sm", "_mBgmSource": {"ref": "bgm"}, "_mSeSource": {"ref": "se"},
             "_mClipSoundEffects": ["Audio/Clear", "Audio/Combine", "Audio/Bomb", "Audio/Knife", "Audio/Fall"]}],
            "children": [{"name": "Bgm", "id": "bgm", "components": [{"type": "AudioSource", "clip": "Audio/Bgm"}]},
                         {"name": "Se", "id": "se", "components": [{"type": "AudioSource"}]}]})");
        // The fixture keeps the template while the scene gets an instance of it. As a member of
        // the derived class it is destroyed before the runtime in the base.
        prefab = ReadPrefabJson(doc, "sound manager");
        Entik* sound = Instantiate(prefab.get());
        ZoLib::SoundManager::I()->Setup(true);
        return sound->transform()->Find("Se")->entik()->GetComponent<AudioSource>();
    }
    std::unique_ptr<Entik> prefab;
};

TEST_F(StageFeedbackTest, AFallPlaysTheFallSoundWithoutAShake) {
    Play();
    AudioSource* se = AddSoundManager();
    Vector3 camera = Camera::main()->transform()->position();
    Balls()[0]->Dead(Define::kDead::Fall);
    // Asked right after the death, before a frame passes in which the clip could run on.
    EXPECT_TRUE(se->isPlaying());
    for (int i = 0; i < 10; ++i) {
        world.rt.Frame();
        // An exact comparison on ten frames in a row, so even a tiny shake fails.
        EXPECT_EQ(Camera::main()->transform()->position(), camera);
    }
    EXPECT_EQ(Status(), kInGameStatus::WillGameOver);
}

TEST_F(StageFeedbackTest, ACharredOrBloodyDeathShakesWithoutASound) {
    for (auto kind : {Define::kDead::Charred, Define::kDead::Blood}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Play();
        AudioSource* se = AddSoundManager();
        Vector3 camera = Camera::main()->transform()->position();
        Balls()[0]->Dead(kind);
        EXPECT_FALSE(se->isPlaying());
        float moved = 0;
        for (int i = 0; i < 6; ++i) {
            world.rt.Frame();
            // The largest offset over six frames counts, since a shake can swing through the rest
            // position on a single frame.
            moved = std::max(moved, (Camera::main()->transform()->position() - camera).magnitude());
        }
        EXPECT_GT(moved, 0.01f);
        // 26 frames after the death, about 0.43 s, the camera must be back exactly where it was.
        world.rt.RunFrames(20);
        EXPECT_EQ(Camera::main()->transform()->position(), camera);
        if (kind == Define::kDead::Charred) {
            // The second round adds a sound manager of its own, so the first is removed by hand.
            // After the last kind there is no further round to prepare.
            Object::DestroyImmediate(ZoLib::SoundManager::I()->entik());
            world.rt.LoadSceneNow("VorroStage");
            world.rt.Frame();
        }
    }
}

}  // namespace
