/*
 * Checks the rigid body's side of the simulation: how forces, settings and moves made by code
 * change its motion, and how the result returns to the transform. Each test, or each case in a
 * loop, makes its own PhysicsRuntime before any entik, sets the body up, runs frames of 0.02 s and
 * compares with values worked out by hand, so 50 frames are one second. Several tests also look at
 * the body between a call and the next frame, to separate what takes effect at once from what
 * waits for a step.
 */
#include <gtest/gtest.h>

#include "Physics2DTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Makes its entik's body kinematic when created, before the body is in the world (the way a
// number ball holds itself until the first stroke).
struct HoldOnCreate : Component {
    // Awake uses the body straight away, so a Rigidbody2D must already be on the entik when this
    // component wakes.
    VORRO_COMPONENT(HoldOnCreate)
    void Awake() override { GetComponent<Rigidbody2D>()->set_isKinematic(true); }
};

// The box's top is at 0.5 and the ball's radius is 0.5, so its centre rests at 1.0. Three seconds
// leave time for the fall and for settling.
TEST(Rigidbody2DTest, BallFallsOntoABoxAndComesToRestOnItsTop) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({0, 3});
    p.Frames(150);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);
    EXPECT_NEAR(PositionOf(ball).x, 0.0f, 1e-4f);
    EXPECT_LT(BodyOf(ball)->velocity().magnitude(), 0.01f);
    EXPECT_EQ(BodyOf(ball)->position(), PositionOf(ball));
}

TEST(Rigidbody2DTest, KinematicBodyHangsStillUntilItIsMadeDynamic) {
    PhysicsRuntime p;
    // As a scene file builds it: every component exists before any of them wakes.
    p.rt.BeginLifecycleBatch();
    // The holding component is added before the body it looks up, which works only because waking
    // waits for the end of the batch.
    Entik* ball = Entik::Create("Ball");
    ball->transform()->set_position({0, 3, 0});
    ball->AddComponent<HoldOnCreate>();
    ball->AddComponent<CircleCollider2D>();
    ball->AddComponent<Rigidbody2D>();
    p.rt.EndLifecycleBatch();

    p.Frames(50);
    // Compared exactly: a second of gravity must not move a kinematic body at all.
    EXPECT_EQ(PositionOf(ball), (Vector2{0, 3}));
    EXPECT_EQ(BodyOf(ball)->velocity(), Vector2::zero());

    BodyOf(ball)->set_isKinematic(false);
    p.Frames(25);  // half a second of free fall: about 1.2 below
    // The formula gives a drop of 1.226. Moving in 25 separate steps can add to that, up to 325 x
    // 9.81 x 0.0004 = 1.275 if each step updates the speed first, and the tolerance covers the
    // difference.
    EXPECT_NEAR(PositionOf(ball).y, 3.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST(Rigidbody2DTest, AnUpwardImpulseOfFiveChangesTheVelocityByFiveOverTheMass) {
    struct Case {
        float mass;
        bool settled;  // stepped once before the impulse, or pushed in the frame it was made
    };
    // The expected change runs from 10 for mass 0.5 down to 0.5 for mass 10. The fresh cases show
    // that a mass set before the first step already counts.
    for (Case c : {Case{0.5f, true}, Case{1.0f, true}, Case{2.0f, true}, Case{10.0f, true}, Case{3.0f, false},
                   Case{10.0f, false}}) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + (c.settled ? " settled" : " fresh"));
        PhysicsRuntime p;
        Entik* ball = MakeBall({0, 0});
        Rigidbody2D* body = BodyOf(ball);
        body->set_gravityScale(0.0f);
        body->set_mass(c.mass);
        body->set_velocity({1, -2});
        if (c.settled) p.Frames(1);
        Vector2 before = body->velocity();
        body->AddForce(Vector2::up() * 5.0f, ForceMode2D::Impulse);
        // An impulse shows in the velocity at once, without a step. The same check after the next
        // frame makes sure the step does not apply it a second time.
        EXPECT_NEAR(body->velocity().y - before.y, 5.0f / c.mass, 1e-5f);
        EXPECT_NEAR(body->velocity().x, before.x, 1e-6f);
        p.Frames(1);
        EXPECT_NEAR(body->velocity().y - before.y, 5.0f / c.mass, 1e-5f);
    }
}

TEST(Rigidbody2DTest, AForceActsForOneStep) {
    PhysicsRuntime p;
    Entik* ball = MakeBall({0, 0});
    Rigidbody2D* body = BodyOf(ball);
    body->set_gravityScale(0.0f);
    body->set_mass(2.0f);
    p.Frames(1);
    body->AddForce({10, 0});
    p.Frames(1);
    // 10 / 2 x 0.02 = 0.1. After three more frames it must still be 0.1: the force is neither
    // applied again nor lost.
    EXPECT_NEAR(body->velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    p.Frames(3);
    EXPECT_NEAR(body->velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
}

TEST(Rigidbody2DTest, TransformMovedByCodeTeleportsTheBody) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({0, 3});
    p.Frames(100);
    ball->transform()->set_position({20, 5, 0});
    // Hands the moved transform to the body without stepping, so the body's position can be
    // compared exactly. x = 20 is well past the box's end at 5, so the ball has nothing under it
    // and must start falling from rest.
    Physics2D::SyncTransforms();
    EXPECT_EQ(BodyOf(ball)->position(), (Vector2{20, 5}));
    p.Frames(10);
    EXPECT_NEAR(PositionOf(ball).x, 20.0f, 1e-4f);
    EXPECT_LT(PositionOf(ball).y, 5.0f);  // falling again, off the box
}

TEST(Rigidbody2DTest, ABodyThatFellOutOfTheWorldStopsUntilCodeBringsItBack) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({20, 3});  // beside the box: nothing below it
    // After some 100 units of fall the speed is about 45 units a second, or 0.9 in one step. Each
    // ball stops at the first step past the limit, so their depths may differ by a fraction of
    // that move, well within the tolerance of 3 below.
    Entik* other = MakeBall({20, 8});  // falls the same way, a little later
    int told = 0;
    BodyOf(ball)->leftTheWorld() += [&] { ++told; };
    p.Frames(150);                     // 3 s: some 40 units down, still in the world
    // Free fall for three seconds gives about 9.81 x 3 = 29 units a second.
    EXPECT_LT(BodyOf(ball)->velocity().y, -20.0f);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(BodyOf(ball)->outOfWorld());
    p.Frames(250);  // 8 s: over 100 units below the box
    float stoppedAt = PositionOf(ball).y;
    EXPECT_LT(stoppedAt, -100.0f);
    EXPECT_EQ(BodyOf(ball)->velocity(), Vector2::zero());
    EXPECT_TRUE(BodyOf(ball)->outOfWorld());
    EXPECT_EQ(told, 1);  // once, however long it stays out
    p.Frames(50);
    EXPECT_EQ(PositionOf(ball).y, stoppedAt);
    // Both stopped at about the same depth, without touching: nothing of theirs is simulated.
    EXPECT_NEAR(PositionOf(other).y, stoppedAt, 3.0f);
    EXPECT_FALSE(Physics2D::IsTouching(ball->GetComponent<Collider2D>(), other->GetComponent<Collider2D>()));

    // Moving the transform is enough to bring the body back. It clears outOfWorld, and the return
    // itself is not announced.
    ball->transform()->set_position({0, 3, 0});
    p.Frames(150);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);  // back, and fallen onto the box
    EXPECT_FALSE(BodyOf(ball)->outOfWorld());
    EXPECT_EQ(told, 1);
}

// Told after the step, the owner may take the body out of the world's lists at once.
TEST(Rigidbody2DTest, ABodyLeavingTheWorldMayBeDeactivatedWhenItIsTold) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    std::vector<Entik*> balls;
    for (int i = 0; i < 6; ++i) {
        // Equal heights make the balls fall alike, and centres 2 apart with a radius of 0.5 leave
        // a gap of 1, so they do not disturb each other.
        Entik* ball = MakeBall({20.0f + 2.0f * i, 3});
        // The pointer is captured by value, because the loop variable is gone by the time the body
        // leaves.
        BodyOf(ball)->leftTheWorld() += [ball] { ball->SetActive(false); };
        balls.push_back(ball);
    }
    Entik* stays = MakeBall({0, 3});
    // Falling side by side, they leave in the same step, and all of them are told in it.
    int frames = 0;
    while (balls[0]->activeSelf() && frames++ < 600) p.Frames(1);
    // The loop ends with the frame in which the first ball is switched off, so finding the others
    // off too shows they were told in that same frame. Its limit of 600 frames keeps a missing
    // call from hanging the test.
    for (Entik* ball : balls) EXPECT_FALSE(ball->activeSelf());
    EXPECT_NEAR(PositionOf(stays).y, 1.0f, 0.02f);
    // The handler is still attached and would switch the ball off again, so its staying active
    // shows that it is not told a second time.
    balls[2]->SetActive(true);  // back in play where it stopped, and stopped again there
    p.Frames(5);
    EXPECT_TRUE(balls[2]->activeSelf());
    EXPECT_LT(PositionOf(balls[2]).y, -100.0f);
}

TEST(Rigidbody2DTest, WithNothingThatStaysPutABodyFallsOnAndOn) {
    PhysicsRuntime p;
    Entik* ball = MakeBall({0, 0});
    // Ten seconds of free fall cover about 490 units, far deeper than where the bodies in the
    // tests above were stopped, so no such limit applies here.
    p.Frames(500);
    EXPECT_TRUE(BodyOf(ball)->IsAwake());
    EXPECT_LT(PositionOf(ball).y, -300.0f);
}

TEST(Rigidbody2DTest, TheBodysTurnIsWrittenToItsTransform) {
    PhysicsRuntime p;
    Physics2D::set_gravity({0, 0});
    Entik* box = Entik::Create("Box");
    box->AddComponent<BoxCollider2D>();
    Entik* child = Entik::Create("Marker", box->transform());
    child->transform()->set_localPosition({1, 0, 0});
    Rigidbody2D* body = box->AddComponent<Rigidbody2D>();
    // Without drag the spin stays at 90 degrees a second, and 50 frames of 0.02 s turn the box by
    // 90. The child at (1, 0) then sits at (0, 1), which shows that the turn reaches the children
    // too.
    body->set_angularDrag(0.0f);
    body->set_angularVelocity(90.0f);
    p.Frames(50);
    EXPECT_NEAR(body->rotation(), 90.0f, 0.01f);
    EXPECT_NEAR(box->transform()->eulerAngles().z, 90.0f, 0.01f);
    EXPECT_NEAR(child->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(child->transform()->position().y, 1.0f, 1e-3f);
}

TEST(Rigidbody2DTest, FrozenRotationIgnoresTorque) {
    PhysicsRuntime p;
    Entik* box = Entik::Create("Box");
    box->AddComponent<BoxCollider2D>();
    Rigidbody2D* body = box->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0.0f);
    body->set_freezeRotation(true);
    p.Frames(1);
    body->AddTorque(50.0f, ForceMode2D::Impulse);
    // Pushes upwards half a unit to the side of the centre, which would also turn a body that is
    // free to rotate.
    body->AddForceAtPosition({0, 10}, {0.5f, 0}, ForceMode2D::Impulse);
    p.Frames(10);
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    EXPECT_EQ(body->rotation(), 0.0f);
    EXPECT_NEAR(body->velocity().y, 10.0f, 1e-4f);  // the push still moves it
}

TEST(Rigidbody2DTest, FrozenPositionAxesStayPut) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool xMoves, yMoves;
    };
    for (Case c : {Case{RigidbodyConstraints2D::FreezePositionX, false, true},
                   Case{RigidbodyConstraints2D::FreezePositionY, true, false},
                   Case{RigidbodyConstraints2D::FreezePosition, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        PhysicsRuntime p;
        Entik* ball = MakeBall({2, 3});
        Rigidbody2D* body = BodyOf(ball);
        body->set_constraints(c.constraints);
        p.Frames(1);
        // With a mass of 1 this gives 4 units a second, so a free x moves about 2 in the 25
        // frames. A free y falls about 1.2 meanwhile. The limits below, 0.5 and 1.0 from the
        // start, sit clear of both.
        body->AddForce({4, 0}, ForceMode2D::Impulse);
        p.Frames(25);
        Vector2 at = PositionOf(ball);
        if (c.xMoves) EXPECT_GT(at.x, 2.5f);
        else EXPECT_NEAR(at.x, 2.0f, 1e-3f);
        if (c.yMoves) EXPECT_LT(at.y, 2.0f);
        else EXPECT_NEAR(at.y, 3.0f, 1e-3f);
    }
}

TEST(Rigidbody2DTest, KinematicMovePositionArrivesInOneStepAndPushesWhatIsInTheWay) {
    PhysicsRuntime p;
    Physics2D::set_gravity({0, 0});
    Entik* pusher = MakeStaticBox({0, 0}, {1, 1}, "Pusher");
    Rigidbody2D* body = pusher->AddComponent<Rigidbody2D>();
    body->set_bodyType(RigidbodyType2D::Kinematic);
    // The ball's near side is at 0.75 and the pusher's face at 0.5, so the first move of 0.05 does
    // not touch it and tests the arrival alone.
    Entik* ball = MakeBall({1.0f, 0}, 0.25f);
    p.Frames(1);

    body->MovePosition({0.05f, 0});
    p.Frames(1);
    EXPECT_EQ(body->position(), (Vector2{0.05f, 0}));
    EXPECT_EQ(body->velocity(), Vector2::zero());  // the move's velocity lasts one step

    for (int i = 2; i <= 20; ++i) {
        body->MovePosition({0.05f * static_cast<float>(i), 0});
        p.Frames(1);
    }
    EXPECT_NEAR(body->position().x, 1.0f, 1e-5f);
    // With the pusher at 1.0 its face is at 1.5, so the ball's centre must be at least its radius
    // of 0.25 beyond that, less a small allowed overlap.
    EXPECT_GT(PositionOf(ball).x, 1.5f + 0.25f - 0.02f);
    EXPECT_GT(BodyOf(ball)->velocity().x, 0.0f);

    body->MoveRotation(30.0f);
    p.Frames(1);
    EXPECT_NEAR(body->rotation(), 30.0f, 1e-4f);
    EXPECT_NEAR(pusher->transform()->eulerAngles().z, 30.0f, 1e-3f);
    // As with MovePosition, the speed needed for the turn must not remain afterwards, or the body
    // would go on spinning.
    EXPECT_EQ(body->angularVelocity(), 0.0f);
}

TEST(Rigidbody2DTest, GravityScaleAndDragShapeTheFall) {
    PhysicsRuntime p;
    // Gravity is set through a static call, and other tests here set it to zero. This check
    // therefore also needs a new runtime to start from the default.
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
    Entik* plain = MakeBall({0, 0});
    Entik* floating = MakeBall({5, 0});
    Entik* dragged = MakeBall({10, 0});
    BodyOf(floating)->set_gravityScale(0.0f);
    // Drag of 5 limits the fall to about 9.81 / 5 = 1.96 units a second, while the plain ball
    // reaches 9.81.
    BodyOf(dragged)->set_drag(5.0f);
    p.Frames(50);
    EXPECT_NEAR(BodyOf(plain)->velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(PositionOf(floating).y, 0.0f);
    EXPECT_GT(BodyOf(dragged)->velocity().y, -2.5f);
}

TEST(Rigidbody2DTest, BadSettingsAreRefusedWithALogLine) {
    PhysicsRuntime p;
    LogCapture log;
    Rigidbody2D* body = BodyOf(MakeBall({0, 0}));
    body->set_mass(-1.0f);
    body->set_velocity({std::nanf(""), 0});
    // Checked before any frame has run, so gravity has not yet changed the velocity. A refused
    // value leaves the earlier one in place, here the defaults, and logs one error each.
    EXPECT_EQ(body->mass(), 1.0f);
    EXPECT_EQ(body->velocity(), Vector2::zero());
    EXPECT_EQ(log.Errors().size(), 2u);
    p.Frames(5);
}

TEST(Rigidbody2DTest, DisablingTheBodyLeavesItsCollidersStaticAndEnablingItResumesTheMotion) {
    PhysicsRuntime p;
    Entik* ball = MakeBall({0, 10});
    Rigidbody2D* body = BodyOf(ball);
    p.Frames(10);
    Vector2 velocity = body->velocity();
    body->set_enabled(false);
    p.Frames(10);
    auto* collider = ball->GetComponent<CircleCollider2D>();
    // The collider keeps its shape but belongs to no body, which is what makes it static.
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_EQ(collider->shapeCount(), 1);
    float heldAt = PositionOf(ball).y;
    p.Frames(5);
    EXPECT_EQ(PositionOf(ball).y, heldAt);
    body->set_enabled(true);
    // The velocity from before the pause must be back exactly, before any step runs. The
    // attachment to the body is checked only after the next frame.
    EXPECT_EQ(body->velocity(), velocity);
    p.Frames(1);
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_LT(PositionOf(ball).y, heldAt);
}

}  // namespace
