/*
 * Checks a mover that takes an entity along a list of points at constant speed. The usual order is
 * to set the mode flags, then SetPositions, which prepares the path and skips a point the mover
 * already stands on, then Play. Plain movers are advanced by runtime frames or by calling Step
 * with a chosen time. Movers with a kinematic body advance on the physics step instead, so that
 * they push and carry other bodies. At the end of a path without a loop the mover stops and
 * reports its arrival.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/stage/MoveAlongPositionsController.h"

using namespace engine;
using App::Core::MoveAlongPositionsController;
using kLoopMode = MoveAlongPositionsController::kLoopMode;

namespace {

// The counter is shared by the movers a test makes through NewMover, so a test with several of
// them has to reset it or keep count.
class MoveAlongPositionsControllerTest : public ::testing::Test {
protected:
    MoveAlongPositionsController* NewMover(Vector3 at, float speed, kLoopMode mode = kLoopMode::None) {
        Entik* e = Entik::Create("Mover");
        // The position must be set before SetPositions, which compares the points with where the
        // mover stands.
        e->transform()->set_position(at);
        auto* m = e->AddComponent<MoveAlongPositionsController>();
        m->Speed = speed;
        m->_LoopMode = mode;
        m->DelegateOnReached += [this] { ++reached; };
        return m;
    }
    static Vector3 At(MoveAlongPositionsController* m) { return m->transform()->position(); }
    // The target index after each of `steps` updates of `dt`, with repeats dropped.
    static std::vector<int> Indices(MoveAlongPositionsController* m, int steps, float dt) {
        // Begins with the index before the first update. A target passed within a single update
        // would not be seen, so dt has to be short compared with the legs.
        std::vector<int> seen{m->CurrentTargetPositionIndex()};
        for (int i = 0; i < steps; ++i) {
            m->Step(dt);
            if (m->CurrentTargetPositionIndex() != seen.back()) seen.push_back(m->CurrentTargetPositionIndex());
        }
        return seen;
    }

    int reached = 0;
    vorro_test::StageTestWorld world;
};

TEST_F(MoveAlongPositionsControllerTest, TenUnitsAtFivePerSecondTakeTwoSecondsThenItStopsAndReportsOnce) {
    auto* m = NewMover({0, 0, 0}, 5.0f);
    m->SetPositions({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 1) << "the point it stands on is skipped";
    EXPECT_FALSE(m->IsPlaying()) << "SetPositions does not start it";
    m->Play();
    world.rt.RunFrames(50);  // 1 s
    EXPECT_NEAR(At(m).x, 5.0f, 1e-3f);
    EXPECT_EQ(reached, 0);
    // The trip takes exactly 100 frames. The extra one keeps rounding in the summed steps from
    // deciding whether the mover has arrived.
    world.rt.RunFrames(51);  // a frame past 2 s
    EXPECT_NEAR(At(m).x, 10.0f, 1e-5f);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_EQ(reached, 1);
    // More frames after the end must neither move it nor report again.
    world.rt.RunFrames(20);
    EXPECT_EQ(reached, 1);
    EXPECT_NEAR(At(m).x, 10.0f, 1e-5f);
    EXPECT_EQ(m->ReachPoint(), (Vector3{10, 0, 0}));
}

// Time left over at a point is spent on the next leg, and several points can be passed in one
// update. Stopping at each point would make the speed depend on the length of the update.
TEST_F(MoveAlongPositionsControllerTest, ALongUpdateCarriesTheOvershootIntoTheNextLegsAtTheSameSpeed) {
    auto* m = NewMover({0, 0, 0}, 5.0f);
    m->SetPositions({{1, 0, 0}, {1, 0.5f, 0}, {1, 5, 0}});
    m->Play();
    m->Step(0.4f);  // 2 units: 1 to the first point, 0.5 up the short leg, 0.5 into the last
    EXPECT_NEAR(At(m).x, 1.0f, 1e-5f);
    EXPECT_NEAR(At(m).y, 1.0f, 1e-5f);
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 2);
    m->Step(0.2f);
    EXPECT_NEAR(At(m).y, 2.0f, 1e-5f) << "the new leg goes on at 5 units a second";
}

TEST_F(MoveAlongPositionsControllerTest, LoopGoesStraightBackToTheFirstPointAndRoundAgain) {
    auto* m = NewMover({0, 0, 0}, 1.0f, kLoopMode::Loop);
    m->SetPositions({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    m->Play();
    for (int i = 0; i < 7; ++i) m->Step(1.0f);  // 4 + 3: at the last point
    EXPECT_NEAR(At(m).x, 4.0f, 1e-4f);
    EXPECT_NEAR(At(m).y, 3.0f, 1e-4f);
    m->Step(2.5f);  // half of the 5-unit closing leg, on the straight line to (0, 0)
    EXPECT_NEAR(At(m).x, 2.0f, 1e-4f);
    EXPECT_NEAR(At(m).y, 1.5f, 1e-4f);
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 0);
    // 2.5 units finish the closing leg and the remaining 2 go along the first leg. A loop has no
    // end, so it keeps playing and reports no arrival.
    m->Step(4.5f);  // back at the first point and 2 along the first leg again
    EXPECT_NEAR(At(m).x, 2.0f, 1e-4f);
    EXPECT_NEAR(At(m).y, 0.0f, 1e-4f);
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 1);
    EXPECT_TRUE(m->IsPlaying());
    EXPECT_EQ(reached, 0);
}

TEST_F(MoveAlongPositionsControllerTest, ReverseTurnsBackAtEitherEnd) {
    auto* m = NewMover({0, 0, 0}, 2.0f, kLoopMode::Reverse);
    m->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    m->Play();
    // 9 units at 2 a second: 0 -> 4 -> 0 and one unit out again.
    EXPECT_EQ(Indices(m, 45, 0.1f), (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_EQ(reached, 0);
}

TEST_F(MoveAlongPositionsControllerTest, IgnoreYKeepsTheHeightAndReverseStartHeadsForTheLastPointFirst) {
    auto* flat = NewMover({0, 3, 0}, 5.0f);
    flat->_IgnoreY = true;
    flat->SetPositions({{10, 0, 0}});
    flat->Play();
    for (int i = 0; i < 5; ++i) flat->Step(0.1f);
    // The speed is spent along the slanted leg from (0, 3) to (10, 0), so 2.5 units of travel give
    // about 2.4 in x. The tolerance covers that difference.
    EXPECT_NEAR(At(flat).x, 2.5f, 0.3f);
    EXPECT_FLOAT_EQ(At(flat).y, 3.0f);

    auto* back = NewMover({0, 0, 0}, 1.0f);
    // Set before SetPositions. The path then runs (0, 5), (2, 0), (1, 0).
    back->_ReverseStart = true;
    back->SetPositions({{1, 0, 0}, {2, 0, 0}, {0, 5, 0}});
    back->Play();
    back->Step(1.0f);
    EXPECT_NEAR(At(back).x, 0.0f, 1e-5f);
    EXPECT_NEAR(At(back).y, 1.0f, 1e-5f) << "it heads for (0, 5), the last given point";
    // It has gone only one of the five units to its first point, so ReachPoint is the end of the
    // whole path, not the last point passed.
    EXPECT_EQ(back->ReachPoint(), (Vector3{1, 0, 0}));
}

TEST_F(MoveAlongPositionsControllerTest, PathsWithNothingToDoAreDroppedAndNonNumbersAreNeverApplied) {
    auto* here = NewMover({1, 1, 0}, 5.0f);
    here->SetPositions({{1, 1, 0}, {1, 1, 0}});
    // Each point is where the mover already stands, so no path remains. That still counts as an
    // arrival, reported from SetPositions, and Play then has nothing to start.
    EXPECT_FALSE(here->HasPath());
    EXPECT_EQ(reached, 1);
    here->Play();
    EXPECT_FALSE(here->IsPlaying());

    // The counter is shared with the mover above.
    reached = 0;
    auto* empty = NewMover({0, 0, 0}, 5.0f);
    empty->SetPositions({});
    // An empty list is reported in the same way, so code waiting for the arrival does not wait
    // forever.
    EXPECT_EQ(reached, 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* bad = NewMover({0, 0, 0}, 5.0f);
    // Ordered comparisons with NaN are false, so a simple distance check can miss it, and once in
    // the position it would spread to whatever is computed from there.
    bad->SetPositions({{1, 0, 0}, {nan, 0, 0}, {3, 0, 0}});
    bad->Play();
    for (int i = 0; i < 20; ++i) bad->Step(0.1f);
    const Vector3 p = At(bad);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.x;
}

// A loop of zero length could never use up the time carried over from one point to the next, so
// such a path is treated as one without a loop.
TEST_F(MoveAlongPositionsControllerTest, ALoopingPathWithoutTwoDistinctPointsEndsLikeAPlainOne) {
    LogCapture capture;
    auto* m = NewMover({0, 0, 0}, 5.0f, kLoopMode::Loop);
    m->SetPositions({{2, 0, 0}, {2, 0, 0}});
    // The message comes from SetPositions, before anything moves.
    EXPECT_TRUE(capture.Contains("two distinct points"));
    m->Play();
    for (int i = 0; i < 10; ++i) m->Step(0.2f);
    EXPECT_NEAR(At(m).x, 2.0f, 1e-5f);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_EQ(reached, 1);

    auto* reverse = NewMover({0, 0, 0}, 5.0f, kLoopMode::Reverse);
    // The point it stands on is skipped as the first target but still counts as one of the two
    // distinct points.
    reverse->SetPositions({{0, 0, 0}, {3, 0, 0}});  // fine: two distinct points
    reverse->Play();
    reverse->Step(1.0f);  // 5 units: to 3 and 2 back
    EXPECT_NEAR(At(reverse).x, 1.0f, 1e-5f);
}

TEST_F(MoveAlongPositionsControllerTest, LocalModeMovesRelativeToTheParentAndStopPauseResumeKeepTheLeg) {
    Entik* parent = Entik::Create("Parent");
    parent->transform()->set_position({5, 5, 0});
    auto* m = NewMover({5, 5, 0}, 1.0f);
    // The mover stands at the parent's position and keeps its world place when attached, so its
    // local position becomes zero. The first local point is therefore skipped.
    m->transform()->SetParent(parent->transform());
    m->_UseWorld = false;
    m->SetPositions({{0, 0, 0}, {2, 0, 0}});
    m->Play();
    m->Step(1.0f);
    EXPECT_NEAR(m->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(At(m).x, 6.0f, 1e-5f);
    m->Pause();
    // An update while paused changes nothing, and the time is not made up for after Resume.
    m->Step(1.0f);
    EXPECT_NEAR(m->GetPosition().x, 1.0f, 1e-5f);
    m->Resume();
    m->Step(0.5f);
    EXPECT_NEAR(m->GetPosition().x, 1.5f, 1e-5f);
    // At the start point 0 was skipped because the mover stood on it. It is now at 1.5, so point 0
    // is a real target.
    m->Restart();  // back to the first point not stood on: from where it is
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 0);
}

TEST_F(MoveAlongPositionsControllerTest, FacingTurnsTowardTheTravelOnlyWhenItMoves) {
    auto* m = NewMover({0, 0, 0}, 1.0f);
    m->NeedForward = true;
    // A factor of 1 makes the whole turn in one update.
    m->_SmoothForward = 1.0f;
    m->SetPositions({{0, 0, 5}});
    m->Play();
    m->Step(0.5f);
    EXPECT_NEAR(m->transform()->forward().z, 1.0f, 1e-4f);
    // The mover is at (0, 0, 0.5) by now, so this target lies straight along +x.
    m->SetPositions({{3, 0, 0.5f}});
    m->Play();
    m->Step(0.5f);
    const Vector3 f = m->transform()->forward();
    EXPECT_GT(f.x, 0.9f) << "now it looks along +x";
}

TEST_F(MoveAlongPositionsControllerTest, EachUpdateTurnsTheFacingByTheSmoothingFactorOfTheRestOfTheTurn) {
    auto* m = NewMover({0, 0, 0}, 1.0f);
    m->NeedForward = true;  // the default smoothing, 0.5: half of what is left, every update
    m->SetPositions({{5, 0, 0}});
    m->Play();
    auto yaw = [m] {
        const Vector3 f = m->transform()->forward();
        // Angle from +z toward +x in degrees: 0 looks along +z, 90 along +x.
        return std::atan2(f.x, f.z) * 57.2957795f;
    };
    m->Step(0.1f);
    EXPECT_NEAR(yaw(), 45.0f, 0.05f) << "from +z halfway toward +x";
    // Half of the remaining 45 degrees is added, giving 67.5. The factor applies to each update,
    // so the facing closes in on the target without jumping to it.
    m->Step(0.1f);
    EXPECT_NEAR(yaw(), 67.5f, 0.05f);
}

TEST_F(MoveAlongPositionsControllerTest, IgnoreYInLocalModeKeepsTheLocalHeight) {
    Entik* parent = Entik::Create("Parent");
    parent->transform()->set_position({0, 5, 0});
    auto* m = NewMover({0, 6, 0}, 2.0f);
    m->transform()->SetParent(parent->transform());
    m->_UseWorld = false;
    m->_IgnoreY = true;
    m->SetPositions({{4, -3, 0}});
    m->Play();
    m->Step(1.0f);
    // The local start is (0, 1), world height 6 less the parent's 5, so the leg is (4, -4) with
    // length √32. Of the 2 units travelled, 2 × 4 / √32, about 1.41, go into x; the part in y is
    // left out.
    EXPECT_NEAR(m->transform()->localPosition().x, 2.0f * 4.0f / std::sqrt(32.0f), 1e-4f) << "along the leg as given";
    EXPECT_FLOAT_EQ(m->transform()->localPosition().y, 1.0f) << "the height it had under its parent";
}

// A platform on a kinematic 2D body, moved on the physics step.
struct Platform {
    MoveAlongPositionsController* mover;
    Rigidbody2D* body;
};

// The body is kinematic, so gravity and contacts do not move it; only the mover does. Unlike
// NewMover this adds no arrival callback, so platforms do not touch the counter.
Platform NewPlatform(Vector3 at, Vector2 size, float speed) {
    Entik* e = Entik::Create("Platform");
    e->transform()->set_position(at);
    auto* body = e->AddComponent<Rigidbody2D>();
    body->set_bodyType(RigidbodyType2D::Kinematic);
    e->AddComponent<BoxCollider2D>()->set_size(size);
    auto* m = e->AddComponent<MoveAlongPositionsController>();
    m->_UseRigidbody = true;
    m->Speed = speed;
    return {m, body};
}

// A ball of radius 0.5 rests with its centre 0.7 above the middle of a 0.4 high platform. The
// tests start it at 0.71, a hair above, and let it settle.
Rigidbody2D* NewBall(Vector3 at) {
    Entik* e = Entik::Create("Ball");
    e->transform()->set_position(at);
    auto* body = e->AddComponent<Rigidbody2D>();
    body->set_angularDrag(0.2f);
    e->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    return body;
}

TEST_F(MoveAlongPositionsControllerTest, ABodyMovesOnThePhysicsStepOnlyWithItsVelocity) {
    Platform p = NewPlatform({0, 0, 0}, {2, 0.4f}, 2.0f);
    p.mover->SetPositions({{4, 0, 0}});
    p.mover->Play();
    // If frame updates moved it as well, the platform would advance twice in a frame and its body
    // would not have the velocity that pushes others.
    p.mover->Update();  // a frame update does nothing to a step-driven mover
    EXPECT_FLOAT_EQ(p.body->position().x, 0.0f);
    world.rt.RunFrames(50);  // 1 s of 0.02 s steps
    EXPECT_NEAR(p.body->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.mover->transform()->position().x, 2.0f, 1e-3f) << "the transform follows the body";
    // 60 steps cover 2.4 units, more than the 2 still to go, so the platform must also stop on its
    // point.
    world.rt.RunFrames(60);
    EXPECT_NEAR(p.body->position().x, 4.0f, 1e-4f);
    EXPECT_EQ(reached, 0);
}

TEST_F(MoveAlongPositionsControllerTest, ABallRestingOnALiftRidesItUpAndOnASlidingPlatformIsCarriedAlong) {
    // Catches a ball that falls off, which then ends near y = -5, far from the values checked.
    world.Ground({0, -6, 0}, {40, 1});
    Platform lift = NewPlatform({0, 0, 0}, {3, 0.4f}, 1.0f);
    Rigidbody2D* rider = NewBall({0, 0.71f, 0});
    world.rt.RunFrames(30);  // settle on the platform
    // Taken while the platform is at y = 0, so it is also the ball's height above the platform and
    // can be compared with the difference later.
    const float restY = rider->position().y;
    lift.mover->SetPositions({{0, 2, 0}});
    lift.mover->Play();
    // Three seconds for a trip of two, which leaves the ball one second to settle after the stop.
    world.rt.RunFrames(150);
    EXPECT_NEAR(lift.body->position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(rider->position().y - lift.body->position().y, restY, 0.05f) << "the ball stays on top";
    EXPECT_NEAR(rider->position().x, 0.0f, 0.05f);

    // Covers x from 7 to 13, clear of the lift, which reaches only to 1.5.
    Platform slider = NewPlatform({10, 0, 0}, {6, 0.4f}, 1.0f);
    Rigidbody2D* passenger = NewBall({10, 0.71f, 0});
    world.rt.RunFrames(30);
    slider.mover->SetPositions({{12, 0, 0}});
    slider.mover->Play();
    world.rt.RunFrames(120);
    // The platform moves 2 units, but a ball can roll on it and lag behind, so only part of that
    // distance is asked for.
    EXPECT_GT(passenger->position().x, 10.4f) << "friction takes the ball along";
    EXPECT_GT(passenger->position().y, 0.5f) << "and it is still on the platform";
}

TEST_F(MoveAlongPositionsControllerTest, InLocalModeABodyIsStillPushedThroughPhysicsAndCarriesWhatRidesOnIt) {
    world.Ground({0, -6, 0}, {40, 1});
    Entik* frame = Entik::Create("Frame");
    frame->transform()->set_position({10, 2, 0});
    Platform slider = NewPlatform({10, 2, 0}, {6, 0.4f}, 1.0f);
    // Platform and parent share a position, so the local path starts at zero and its point (2, 0)
    // is (12, 2) in the world.
    slider.mover->transform()->SetParent(frame->transform());
    slider.mover->_UseWorld = false;
    Rigidbody2D* passenger = NewBall({10, 2.71f, 0});
    world.rt.RunFrames(30);
    slider.mover->SetPositions({{2, 0, 0}});
    slider.mover->Play();
    world.rt.RunFrames(60);
    // 60 steps of 0.02 s at 1 unit a second: 1.2 units on from 10.
    EXPECT_NEAR(slider.body->position().x, 11.2f, 0.05f);
    EXPECT_GT(passenger->position().x, 10.4f) << "moved through physics, friction takes the ball along";
}

TEST_F(MoveAlongPositionsControllerTest, ThePlatformPushesABallInItsWayInsteadOfPassingThroughIt) {
    world.Ground({0, -0.5f, 0}, {40, 1});
    // The ground's top is at y = 0, so the pusher, 1 high, and the ball both stand on it with
    // their centres at 0.5.
    Platform pusher = NewPlatform({-3, 0.5f, 0}, {0.4f, 1}, 3.0f);
    Rigidbody2D* ball = NewBall({0, 0.5f, 0});
    pusher.mover->SetPositions({{2, 0.5f, 0}});
    pusher.mover->Play();
    // The 5 units at 3 a second take about 1.7 s, so the pusher has been at rest for over a second
    // when it is checked.
    world.rt.RunFrames(150);
    EXPECT_NEAR(pusher.body->position().x, 2.0f, 1e-3f);
    // The pusher's front face ends at 2 + 0.2, and the ball's centre must be a radius beyond it,
    // less 0.05 for contact overlap.
    EXPECT_GT(ball->position().x, 2.2f + 0.5f - 0.05f) << "the ball ends ahead of the pusher, not inside or behind it";
}

TEST_F(MoveAlongPositionsControllerTest, TheSameRunGivesTheSameTrace) {
    auto run = [] {
        // Each run builds its own world, so nothing from the first can reach the second.
        vorro_test::StageTestWorld fresh;
        fresh.Ground({0, -0.5f, 0}, {40, 1});
        Platform pusher = NewPlatform({-3, 0.5f, 0}, {0.4f, 1}, 3.0f);
        // 200 frames at 3 units a second make 12 units on a 5-unit path, so the trace also covers
        // the turns at both ends.
        pusher.mover->_LoopMode = kLoopMode::Reverse;
        Rigidbody2D* ball = NewBall({0, 0.5f, 0});
        pusher.mover->SetPositions({{-3, 0.5f, 0}, {2, 0.5f, 0}});
        pusher.mover->Play();
        std::vector<float> trace;
        for (int i = 0; i < 200; ++i) {
            fresh.rt.Frame();
            trace.push_back(ball->position().x);
            trace.push_back(ball->position().y);
        }
        return trace;
    };
    // Compared without a tolerance: a difference in a single sample fails the test, including one
    // that comes from the order in which bodies or contacts are handled.
    EXPECT_EQ(run(), run());
}

}  // namespace
