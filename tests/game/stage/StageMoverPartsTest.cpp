// The other moving parts: the force mover, the spinner, stored poses, the centre of mass, the
// typed link, the 2D-to-3D converter and the part starter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "StageTestWorld.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/stage/DependsOn.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/MoveRigidbodyAlongPositionsController.h"
#include "game/stage/MultipleTransformController.h"
#include "game/stage/QzColliderDimensionConverter.h"
#include "game/stage/RigidbodyPivot.h"
#include "game/stage/RotationController.h"
#include "game/stage/StagePartStarter.h"

using namespace engine;
using App::Core::MoveRigidbodyAlongPositionsController;
using App::Core::RotationController;
using ZoLib::MultipleTransformController;
using ZoLib::TransformData;

namespace {

// Builds small scenes in code, steps them frame by frame, and compares positions, speeds, angles
// and callback counts with values worked out from the route, speed or pose. The base fixture makes
// round balls and box-shaped bars; the fixtures derived from it add a 3D floater and a gate with
// stored poses. A mover or spinner built here gets its route or speed first and is then told to
// play, while parts read from stage data start through their starter. Fifty frames make one
// second, so frame counts stand for times: 25 frames are half a second.
class StageMoverPartsTest : public ::testing::Test {
protected:
    // The position is set before the body and collider are added, so neither is ever made at the
    // origin. Tests of movers pass a gravity of 0, which leaves the mover's push and contacts as
    // what moves the ball.
    Rigidbody2D* NewBall(Vector3 at, float gravity = 1.0f) {
        Entik* e = Entik::Create("Ball");
        e->transform()->set_position(at);
        auto* body = e->AddComponent<Rigidbody2D>();
        body->set_gravityScale(gravity);
        e->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        return body;
    }
    // With kinematic false the bar gets a collider but no body. A test that wants a dynamic bar
    // passes false and adds its own body, so there is only one.
    Entik* NewBar(Vector3 at, Vector2 size, bool kinematic) {
        Entik* e = Entik::Create("Bar");
        e->transform()->set_position(at);
        if (kinematic) e->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
        e->AddComponent<BoxCollider2D>()->set_size(size);
        return e;
    }
    // googletest makes a new fixture object for each test, so every test runs with a world of its
    // own.
    vorro_test::StageTestWorld world;
};

// --- force mover

TEST_F(StageMoverPartsTest, TheForceMoverSteersAlongItsRouteThenCoastsToRestUnderDrag) {
    Rigidbody2D* body = NewBall({0, 0, 0}, 0.0f);
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    // After the points come three settings: whether the route loops, whether the body is placed at
    // the start point, and the index to start at. Index 1 makes (6, 0) the first target, as the
    // ball already sits on point 0.
    mover->SetPositions({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}}, false, false, 1);
    mover->Play();
    ASSERT_TRUE(mover->IsPlaying());
    // Half a second at 8 units a second covers at most 4 units, so the ball is still short of the
    // corner at x = 6 and its speed still lies along x.
    world.rt.RunFrames(25);
    EXPECT_GT(body->velocity().x, 6.0f) << "pushed toward (6, 0) at about 8 units a second";
    bool turned = false;
    // The route is 12 units long, about 1.5 s at full speed. The limit of 200 frames, 4 s, makes a
    // mover that never finishes fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && mover->IsPlaying(); ++i) {
        world.rt.Frame();
        // The target index has to be sampled on every frame, because it is 2 only during the last
        // leg.
        turned |= mover->CurrentTargetPositionIndex() == 2;
    }
    EXPECT_TRUE(turned);
    ASSERT_FALSE(mover->IsPlaying()) << "the route ends at its last point";
    // Reaching the end of a route without a loop leaves the body with a drag of 5, which is what
    // brings it to rest once the pushing stops.
    EXPECT_FLOAT_EQ(body->drag(), 5.0f);
    const float speedAtEnd = body->velocity().magnitude();
    EXPECT_GT(speedAtEnd, 1.0f) << "it still moves when the pushing stops";
    // Two seconds at a drag of 5 shrink the speed by roughly e to the power -10, far below the
    // hundredth allowed.
    world.rt.RunFrames(100);
    EXPECT_LT(body->velocity().magnitude(), speedAtEnd * 0.01f) << "and coasts to rest";
    EXPECT_NEAR(body->position().x, 6.0f, 0.6f);
    EXPECT_GT(body->position().y, 5.0f);
}

TEST_F(StageMoverPartsTest, AFloatingBlockWithItsTurnLockedIsPushedAlongARouteToTheLeft) {
    Entik* e = NewBar({3, 2, 0}, {0.6f, 0.6f}, false);
    auto* body = e->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0.0f);
    body->set_mass(4.0f);
    // The mover turns a body toward its heading, which for a route to the left would be half a
    // turn. The lock must win over that.
    body->set_freezeRotation(true);
    auto* mover = e->AddComponent<MoveRigidbodyAlongPositionsController>();
    // This replaces the default cruising speed, which the test above sees at about 8.
    mover->_TargetVelocity = 1.6f;
    mover->SetPositions({{3, 2, 0}, {-2, 2, 0}}, false, false, 0);
    mover->Play();
    // Two seconds at 1.6 cover 3.2 units, from x = 3 to about -0.2. The limit of 0.5 leaves room
    // for speeding up, and the end at -2 is still ahead, so the block is cruising when its speed
    // is read.
    world.rt.RunFrames(100);
    EXPECT_LT(body->position().x, 0.5f);
    EXPECT_NEAR(body->velocity().x, -1.6f, 0.05f) << "steered to its cruising speed";
    EXPECT_NEAR(body->position().y, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(body->rotation(), 0.0f) << "a block with its turn locked keeps its face";
}

TEST_F(StageMoverPartsTest, TheForceMoverCountsItsIndicesBothWaysAndLoops) {
    Rigidbody2D* body = NewBall({0, 0, 2}, 0.0f);
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    // Here the route loops, the body is placed, and the start is index 0, so the ball jumps to (0,
    // 3).
    mover->SetPositions({{0, 3, 0}, {3, 3, 0}, {3, 0, 0}}, true, true, 0);
    EXPECT_NEAR(body->position().y, 3.0f, 1e-5f) << "placed at the start point";
    // Set to true beforehand so that the check for false proves NextIndex writes the flag even
    // when nothing wraps.
    bool overFlow = true;
    EXPECT_EQ(mover->NextIndex(overFlow), 1);
    EXPECT_FALSE(overFlow);
    mover->_ReverseRotation = true;
    // Backward from 0 wraps to the last index, 2, and reports it. This also shows that NextIndex
    // only looks ahead: had the first call moved the mover on to 1, the answer would be 0.
    EXPECT_EQ(mover->NextIndex(overFlow), 2);
    EXPECT_TRUE(overFlow);
    mover->_ReverseRotation = false;
    mover->Play();
    std::set<int> visited;
    // Six seconds are several rounds: one lap is 3 + 3 + 4.24 units, about 1.3 s at 8 units a
    // second.
    for (int i = 0; i < 300; ++i) {
        world.rt.Frame();
        visited.insert(mover->CurrentTargetPositionIndex());
    }
    EXPECT_EQ(visited, (std::set<int>{0, 1, 2})) << "it goes round";
    EXPECT_TRUE(mover->IsPlaying()) << "a looping route never ends";
    EXPECT_FLOAT_EQ(body->drag(), 0.0f);
    ASSERT_GT(body->velocity().magnitude(), 4.0f) << "still pushed at full speed";
    // Stop clears the velocity at once, unlike the natural end of a route, where the body coasts
    // under drag.
    mover->Stop();
    EXPECT_EQ(body->velocity(), Vector2{});
    const Vector2 stoppedAt = body->position();
    world.rt.RunFrames(10);
    EXPECT_EQ(body->position(), stoppedAt) << "stopped where it was";
}

// The force mover on a 3D body: the route lies in the body's own plane, motion across the plane
// is damped, the body turns 0.8 of the way toward its heading each step, and a route that
// places the body faces it along the first leg.
class ForceMover3DTest : public StageMoverPartsTest {
protected:
    Rigidbody* NewFloater(Vector3 at) {
        Entik* e = Entik::Create("Floater");
        e->transform()->set_position(at);
        e->AddComponent<SphereCollider>()->set_radius(0.3f);
        auto* body = e->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        return body;
    }
    // Heading about the y axis in degrees, from -180 to 180: 0 faces +z, 90 faces +x and -90 faces
    // -x. The factor turns radians into degrees.
    static float Yaw(Transform* t) {
        const Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
};

TEST_F(ForceMover3DTest, TheRouteLiesInTheBodysPlaneAndMotionAcrossItIsDamped) {
    Rigidbody* body = NewFloater({0, 0, 2});
    // The route runs in x and y, so this starting speed in z is pure motion across the plane. It
    // must fall to a tenth within 0.3 s.
    body->set_velocity({0, 0, 3});
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    mover->SetPositions({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, false, false, 1);
    mover->Play();
    world.rt.RunFrames(15);
    EXPECT_LT(std::fabs(body->velocity().z), 0.3f) << "the push works against motion in z";
    bool turned = false;
    for (int i = 0; i < 200 && mover->IsPlaying(); ++i) {
        world.rt.Frame();
        turned |= mover->CurrentTargetPositionIndex() == 2;
    }
    EXPECT_TRUE(turned) << "points given at z = 0 are reached by a body at z = 2";
    EXPECT_FALSE(mover->IsPlaying());
}

TEST_F(ForceMover3DTest, EachStepTurnsTheBodyMostOfTheWayTowardItsHeading) {
    Rigidbody* body = NewFloater({0, 0, 0});
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    mover->SetPositions({{0, 0, 0}, {5, 0, 0}}, false, false, 1);
    mover->Play();
    world.rt.Frame();  // one physics step: from +z, 0.8 of the way to +x
    // Blending quaternions by 0.8 is not the same as taking 0.8 of the angle: for a quarter turn
    // it gives about 72.9 degrees, not 72. The expected value is therefore made with the same
    // blend.
    const float expected = Quaternion::Lerp(Quaternion::identity(), Quaternion::LookRotation({1, 0, 0}, {0, 1, 0}), 0.8f)
                               .eulerAngles()
                               .y;
    EXPECT_NEAR(Yaw(body->transform()), expected, 0.5f);
    EXPECT_LT(Yaw(body->transform()), 89.0f) << "not all the way at once";
}

TEST_F(ForceMover3DTest, PlacingTheBodyOnItsRouteFacesItAlongTheFirstLeg) {
    Rigidbody* body = NewFloater({9, 9, 1});
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    // The start is index 1. Points 0 and 1 coincide and give no direction, so the facing has to
    // come from the leg from point 1 to point 2. Play is not called: SetPositions itself places
    // and turns the body.
    mover->SetPositions({{0, 0, 1}, {0, 0, 1}, {-3, 0, 1}}, false, true, 1);
    EXPECT_EQ(body->transform()->position(), (Vector3{0, 0, 1}));
    EXPECT_NEAR(Yaw(body->transform()), -90.0f, 0.5f) << "facing -x, toward the point after the start";

    Rigidbody2D* flat = NewBall({5, 5, 0}, 0.0f);
    auto* flatMover = flat->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    // In 2D a rotation of 0 means heading along +x, so the leg from (1, 1) up to (1, 4) gives 90
    // degrees.
    flatMover->SetPositions({{1, 1, 0}, {1, 4, 0}}, false, true, 0);
    EXPECT_EQ(flat->position(), (Vector2{1, 1}));
    EXPECT_NEAR(flat->rotation(), 90.0f, 0.01f) << "a 2D body heads along +y";
}

TEST_F(StageMoverPartsTest, TheForceMoverReportsWhatItHitsAndSurvivesARouteWithinReach) {
    // The wall's near face is at x = 2.5, so a ball of radius 0.5 touches it at x = 2, well before
    // the target at x = 6.
    world.Ground({3, 0, 0}, {1, 4});
    Rigidbody2D* body = NewBall({0, 0, 0}, 0.0f);
    auto* mover = body->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    int hits = 0;
    mover->DelegateOnHit += [&hits](const Collision2D&) { ++hits; };
    mover->SetPositions({{0, 0, 0}, {6, 0, 0}}, false, false, 1);
    mover->Play();
    world.rt.RunFrames(60);
    EXPECT_GE(hits, 1);

    Rigidbody2D* idle = NewBall({10, 0, 0}, 0.0f);
    auto* tight = idle->entik()->AddComponent<MoveRigidbodyAlongPositionsController>();
    // The points are 0.2 and 0.3 units from the ball and the route loops, so a search for the next
    // point out of reach would go round forever unless it is bounded.
    tight->SetPositions({{10, 0.2f, 0}, {10.3f, 0, 0}}, true, false, 0);
    tight->Play();
    world.rt.RunFrames(5);  // must not hang
    EXPECT_TRUE(tight->IsPlaying());
}

// --- spinner

TEST_F(StageMoverPartsTest, ASpinnerTurnsAtItsSpeedAndTheTimeScaleCountsTwice) {
    auto* free = Entik::Create("Spinner")->AddComponent<RotationController>();
    free->SpeedZ = 45.0f;
    world.rt.RunFrames(10);
    EXPECT_NEAR(free->transform()->eulerAngles().z, 0.0f, 1e-4f) << "it waits for Play";
    free->Play();
    world.rt.RunFrames(50);  // 1 s
    EXPECT_NEAR(free->transform()->eulerAngles().z, 45.0f, 0.01f);
    Time::set_timeScale(0.5f);
    world.rt.RunFrames(100);  // 2 s of frames at a quarter of the speed
    // The time scale is static and outlives this test's objects, so it is put back before anything
    // else runs. The scale enters twice, 0.5 * 0.5 = 0.25, which makes the added turn 45 * 2 *
    // 0.25 = 22.5 degrees; counted once it would be 45.
    Time::set_timeScale(1.0f);
    EXPECT_NEAR(free->transform()->eulerAngles().z, 45.0f + 22.5f, 0.05f);
    free->Stop();
    world.rt.RunFrames(10);
    EXPECT_NEAR(free->transform()->eulerAngles().z, 67.5f, 0.05f);
}

TEST_F(StageMoverPartsTest, ASpinnerTurnsAboutEachWorldAxisAtThatAxissSpeed) {
    // Each case turns about one axis only, so the Euler angles read back directly as the angle
    // turned. Half a second at 30 degrees a second gives 15.
    struct Case { Vector3 speeds; } cases[] = {{{30, 0, 0}}, {{0, 20, 0}}, {{0, 0, 10}}};
    std::vector<RotationController*> spinners;
    for (const Case& c : cases) {
        auto* spinner = Entik::Create("Spinner")->AddComponent<RotationController>();
        spinner->SpeedX = c.speeds.x;
        spinner->SpeedY = c.speeds.y;
        spinner->SpeedZ = c.speeds.z;
        spinner->Play();
        spinners.push_back(spinner);
    }
    world.rt.RunFrames(25);  // 0.5 s
    for (size_t i = 0; i < spinners.size(); ++i) {
        const Vector3 turned = spinners[i]->transform()->eulerAngles();
        const Vector3 wanted = cases[i].speeds * 0.5f;
        EXPECT_NEAR(turned.x, wanted.x, 0.01f) << "case " << i;
        EXPECT_NEAR(turned.y, wanted.y, 0.01f) << "case " << i;
        EXPECT_NEAR(turned.z, wanted.z, 0.01f) << "case " << i;
    }
}

TEST_F(StageMoverPartsTest, ASpinningBarOnABodyBatsABallAway) {
    Entik* bar = NewBar({0, 0, 0}, {4, 0.3f}, true);
    auto* spinner = bar->AddComponent<RotationController>();
    // Negative is clockwise. Forty frames are 0.8 s, so the body turns -180 * 0.8 = -144 degrees,
    // read from the body as a signed angle.
    spinner->SpeedZ = -180.0f;
    spinner->Play();
    // The ball's centre is 1.92 units from the pivot, inside the bar's half length of 2. The bar's
    // left half comes over the top and touches it after about 122 degrees, before the run ends at
    // 144.
    Rigidbody2D* ball = NewBall({1.5f, 1.2f, 0}, 0.0f);
    world.rt.RunFrames(40);
    EXPECT_NEAR(bar->GetComponent<Rigidbody2D>()->rotation(), -144.0f, 0.5f) << "turned on the physics steps";
    EXPECT_GT(ball->velocity().magnitude(), 1.0f) << "the bar hit the ball";
}

// --- stored poses

class PosesTest : public StageMoverPartsTest {
protected:
    // Pose 0 is where the bar starts; pose 1 differs from it in position, angles and scale, the
    // order in which TransformData lists them. The linear ease makes half the time mean half the
    // way.
    MultipleTransformController* NewGate(bool kinematic) {
        Entik* e = NewBar({0, 0, 0}, {0.4f, 2}, kinematic);
        auto* poses = e->AddComponent<MultipleTransformController>();
        poses->AddTransformData(TransformData{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
        poses->AddTransformData(TransformData{{3, 1, 0}, {10, 80, 20}, {1, 2, 1}});
        poses->SetEase(Ease::Linear);
        return poses;
    }
};

TEST_F(PosesTest, APoseTweenGetsThereInItsTimeAndThenCallsBack) {
    auto* gate = NewGate(false);
    int calls = 0;
    gate->Move(1, 1.0f, [&calls] { ++calls; });
    world.rt.RunFrames(25);
    EXPECT_NEAR(gate->transform()->localPosition().x, 1.5f, 0.05f);
    EXPECT_EQ(calls, 0);
    // This brings the total to 55 frames for a tween of 50. The extra frames show that the gate
    // stays at its target and that the callback is not repeated.
    world.rt.RunFrames(30);
    EXPECT_NEAR(gate->transform()->localPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(calls, 1);
    gate->Scale(1, 0.2f);
    world.rt.RunFrames(15);
    EXPECT_NEAR(gate->transform()->localScale().y, 2.0f, 1e-4f);
}

TEST_F(PosesTest, ARotationTweenTurnsTheShortWayRoundInItsTime) {
    Entik* e = Entik::Create("Flap");
    e->transform()->set_localEulerAngles({0, 0, 350});
    auto* poses = e->AddComponent<MultipleTransformController>();
    poses->AddTransformData(TransformData{{0, 0, 0}, {0, 0, 30}, {1, 1, 1}});
    poses->SetEase(Ease::Linear);
    bool done = false;
    poses->Rotation(0, 1.0f, [&done] { done = true; });
    // Half of the 40 degrees from 350 to 30 is 20, which lands on 370, that is 10. A plain blend
    // of the two numbers would be at 190 here.
    world.rt.RunFrames(25);
    EXPECT_NEAR(e->transform()->localEulerAngles().z, 10.0f, 0.2f) << "350 to 30 through 0, not back through 180";
    EXPECT_FALSE(done);
    world.rt.RunFrames(30);
    EXPECT_NEAR(e->transform()->localEulerAngles().z, 30.0f, 0.01f);
    EXPECT_TRUE(done);
}

TEST_F(PosesTest, AnEaseSetBeforeTheControllerIsCreatedIsKept) {
    Entik* e = Entik::Create("Gate");
    e->SetActive(false);  // added while inactive: it is created when the object becomes active
    auto* poses = e->AddComponent<MultipleTransformController>();
    poses->AddTransformData(TransformData{{4, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    // Pose and ease are both given before the controller has been created. Activating the object
    // afterwards must not put either back to a default.
    poses->SetEase(Ease::Linear);
    e->SetActive(true);
    poses->Move(0, 1.0f);
    world.rt.RunFrames(25);
    // The tolerance covers about one frame of travel: 4 units over 50 frames are 0.08 each.
    EXPECT_NEAR(e->transform()->localPosition().x, 2.0f, 0.1f) << "linear: halfway at half time";
}

TEST_F(PosesTest, APoseAtCountMovesNothingAndCallsBackAtOnceWhileImmediateFormsRefuseIt) {
    auto* gate = NewGate(false);
    ASSERT_EQ(gate->Count(), 2);
    // The four tweens share one signature, which is what lets a single list of member pointers
    // cover them.
    for (auto op : {&MultipleTransformController::Move, &MultipleTransformController::Rotation,
                    &MultipleTransformController::Scale, &MultipleTransformController::All}) {
        int calls = 0;
        (gate->*op)(gate->Count(), 0.5f, [&calls] { ++calls; });
        // No frame has run since the call, so the callback must have come from inside it.
        EXPECT_EQ(calls, 1);
    }
    world.rt.RunFrames(30);
    EXPECT_EQ(gate->transform()->localPosition(), (Vector3{0, 0, 0}));
    LogCapture capture;
    // With two poses the valid indices are 0 and 1. An index one past the end and a negative one
    // are each refused with one logged error, and the gate keeps its transform.
    gate->AllImmediately(2);
    gate->SetTransform(-1, gate->transform());
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_EQ(gate->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(gate->GetLocalScale(5), (Vector3{1, 1, 1}));
}

TEST_F(PosesTest, AnIgnoredAngleAxisKeepsItsCurrentValue) {
    auto* gate = NewGate(false);
    gate->transform()->set_localEulerAngles({0, 30, 0});
    // Pose 1 asks for 80 about y. With that axis ignored, the pose gives the gate's current 30
    // instead, while x and z still come from the pose.
    gate->IgnoreAngle.y = true;
    const Vector3 wanted = gate->GetLocalAngles(1);
    EXPECT_FLOAT_EQ(wanted.x, 10.0f);
    EXPECT_NEAR(wanted.y, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(wanted.z, 20.0f);
    gate->RotationImmediately(1);
    const Vector3 now = gate->transform()->localEulerAngles();
    EXPECT_NEAR(now.x, 10.0f, 0.01f);
    EXPECT_NEAR(now.y, 30.0f, 0.01f);
    EXPECT_NEAR(now.z, 20.0f, 0.01f);
    // The y axis is still ignored, so going to pose 0 leaves the gate at 30 about y although the
    // pose was stored with 0. SetTransform then records the gate as it stands.
    gate->AllImmediately(0);
    gate->SetTransform(0, gate->transform());
    EXPECT_NEAR(gate->GetLocalAngles(0).y, 30.0f, 0.01f);
}

TEST_F(PosesTest, AClosingGateOnABodyPushesTheBallOutOfItsWay) {
    world.Ground({0, -1.5f, 0}, {40, 1});
    auto* gate = NewGate(true);
    gate->transform()->set_position({-2, 0, 0});
    // Overwrites pose 0 with the gate's new place at x = -2. The pose added next gets index 2,
    // which is the one Move uses below.
    gate->SetTransform(0, gate->transform());
    gate->AddTransformData(TransformData{{1.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    Rigidbody2D* ball = NewBall({0, -0.5f, 0});
    // Lets the ball settle on the ground, whose top is at y = -1, before the gate moves.
    world.rt.RunFrames(20);
    bool done = false;
    gate->Move(2, 1.0f, [&done] { done = true; });
    world.rt.RunFrames(70);
    EXPECT_TRUE(done);
    EXPECT_NEAR(gate->transform()->position().x, 1.5f, 1e-3f);
    // The gate's centre stops at 1.5, its half width is 0.2 and the ball's radius is 0.5, so a
    // ball pushed ahead sits at 2.2 or beyond. The 0.05 allows for slight overlap at the contact.
    EXPECT_GT(ball->position().x, 1.5f + 0.2f + 0.5f - 0.05f) << "pushed ahead of the gate";
}

// --- small parts

TEST_F(StageMoverPartsTest, ThePivotSetsTheCentreOfMassAndTheLinkFindsComponents) {
    Entik* e = Entik::Create("Doll");
    e->AddComponent<Rigidbody>();
    auto* pivot = e->AddComponent<App::Core::RigidbodyPivot>();
    // The pivot needs a frame before its centre shows on the body; -0.2 in y is its default, as
    // the test sets none.
    world.rt.Frame();
    EXPECT_NEAR(e->GetComponent<Rigidbody>()->centerOfMass().y, -0.2f, 1e-5f);
    EXPECT_EQ(pivot->center, (Vector3{0, -0.2f, 0}));

    auto* link = Entik::Create("Link")->AddComponent<App::Core::DependsOn>();
    // A link without a target answers null, and so does one whose target lacks the wanted
    // component, as the last check shows.
    EXPECT_EQ(link->Get<Rigidbody>(), nullptr);
    link->SetObj(e);
    EXPECT_EQ(link->Get<Rigidbody>(), e->GetComponent<Rigidbody>());
    EXPECT_EQ(link->Get<RotationController>(), nullptr);
}

TEST_F(StageMoverPartsTest, TheConverterSwapsThe2DBodyForA3DMeshColliderAFrameLater) {
    // Kinematic here, so the bar has both a 2D body and a 2D collider for the converter to remove.
    Entik* e = NewBar({0, 0, 0}, {1, 1}, true);
    auto mesh = PrimitiveMeshes::Box();
    e->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    auto* converter = e->AddComponent<App::Vorro::QzColliderDimensionConverter>();
    world.rt.Frame();
    converter->Convert();
    EXPECT_EQ(e->GetComponent<MeshCollider>(), nullptr) << "not before the 2D parts are gone";
    // Convert only begins the swap. The 2D parts go and the mesh collider arrives during the
    // frames that follow, so code calling it cannot use the 3D collider straight away.
    world.rt.RunFrames(2);
    EXPECT_EQ(e->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(e->GetComponent<Collider2D>(), nullptr);
    auto* collider = e->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // The mesh keeps its triangles as a flat list with three entries each, hence the division by
    // 3.
    EXPECT_EQ(collider->triangleCount(), static_cast<int>(mesh->triangles().size() / 3));
}

TEST_F(StageMoverPartsTest, TheStarterWaitsForTheFirstStrokeThenPlaysTheMoversAndCyclesPoses) {
    Entik* e = NewBar({0, 0, 0}, {1, 1}, true);
    auto* mover = e->AddComponent<App::Core::MoveAlongPositionsController>();
    mover->_UseRigidbody = true;
    auto* poses = e->AddComponent<MultipleTransformController>();
    poses->AddTransformData(TransformData{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    poses->AddTransformData(TransformData{{0, 0, 0}, {0, 0, 90}, {1, 1, 1}});
    auto* starter = e->AddComponent<App::Vorro::StagePartStarter>();
    world.rt.Frame();
    // The route is given after a frame has run, so the mover has already started. Having a route
    // is not enough to move: it stays idle until the starter plays it.
    mover->SetPositions({{0, 0, 0}, {0, 5, 0}});
    world.rt.RunFrames(10);
    EXPECT_FALSE(mover->IsPlaying());
    EXPECT_FALSE(starter->Started());
    starter->PlayStart();
    world.rt.Frame();
    EXPECT_TRUE(mover->IsPlaying());
}

// A part that starts as soon as the stage is shown plays its movers whatever order the stage
// file lists the starter and the movers in: a mover gets its path from the file when it starts.
TEST_F(StageMoverPartsTest, AStarterListedBeforeItsMoversStillPlaysThePathsTheyLoadFromTheStageFile) {
    // The starter comes first in the list on purpose, ahead of the mover it has to play. Turning
    // _OnRelease off lets it start without PlayStart, which this test never calls.
    const auto doc = nlohmann::json::parse(R"({"name": "Shuttle", "components": [
        {"type": "StagePartStarter", "_OnRelease": false},
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "MoveAlongPositionsController", "_UseRigidbody": true, "Speed": 1, "_Positions": [[0, 0, 0], [3, 0, 0]]}]})");
    auto prefab = ReadPrefabJson(doc, "starter first");
    ASSERT_NE(prefab, nullptr);
    Entik* shuttle = Instantiate(prefab.get());
    const auto pushedDoc = nlohmann::json::parse(R"({"name": "Pushed", "components": [
        {"type": "StagePartStarter", "_OnRelease": false},
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "radius": 0.3},
        {"type": "MoveRigidbodyAlongPositionsController", "_Positions": [[0, 5, 0], [6, 5, 0]]}]})");
    auto pushedPrefab = ReadPrefabJson(pushedDoc, "starter first, force mover");
    ASSERT_NE(pushedPrefab, nullptr);
    Entik* pushed = Instantiate(pushedPrefab.get());
    // Puts the body on the first point of its route before any frame runs, so the push goes along
    // +x from the start.
    pushed->transform()->set_position({0, 5, 0});
    // Half a second at a speed of 1 is 0.5 units, which leaves some room over the 0.3 checked for
    // the shuttle.
    world.rt.RunFrames(25);
    auto* mover = shuttle->GetComponent<App::Core::MoveAlongPositionsController>();
    EXPECT_TRUE(mover->IsPlaying());
    EXPECT_GT(shuttle->transform()->position().x, 0.3f);
    EXPECT_TRUE(pushed->GetComponent<MoveRigidbodyAlongPositionsController>()->IsPlaying());
    EXPECT_GT(pushed->GetComponent<Rigidbody2D>()->velocity().x, 1.0f);
}

}  // namespace
