/*
 * Checks which contact calls reach which components, how often and with what data. ContactRecorder
 * components keep a list of the calls they receive; a test steps the scene, then counts entries by
 * hook name or reads the first one. Some tests also set a callback on a recorder, which runs right
 * after an enter call is recorded and can destroy the other side in the middle of delivery.
 */
#include <gtest/gtest.h>

#include "Physics2DTestKit.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Two balls in empty space: `left` flies right at 5 units per second into `right`.
struct Collision {
    PhysicsRuntime p;
    Entik* left;
    Entik* right;
    ContactRecorder* leftLog;
    ContactRecorder* rightLog;
    Collision() {
        Physics2D::set_gravity({0, 0});
        left = MakeBall({0, 0}, 0.5f, "Left");
        right = MakeBall({3, 0}, 0.5f, "Right");
        leftLog = left->AddComponent<ContactRecorder>();
        rightLog = right->AddComponent<ContactRecorder>();
        // The surfaces are 3 - 0.5 - 0.5 = 2 units apart; at 5 units per second they meet after
        // 0.4 s, about 20 frames. A run of 40 frames therefore also sees the balls part.
        BodyOf(left)->set_velocity({5, 0});
        // Elastic, so that they part again.
        left->GetComponent<CircleCollider2D>()->set_sharedMaterial(std::make_shared<PhysicsMaterial2D>(0.4f, 1.0f));
    }
};

TEST(Contact2DTest, ACollisionReachesBothSidesWithTheOtherColliderBodiesPointsAndVelocity) {
    Collision s;
    s.p.Frames(40);
    // First returns null if the hook was not called, so these two checks stop the test before the
    // pointers below are used.
    ASSERT_EQ(s.leftLog->Count("CollisionEnter"), 1);
    ASSERT_EQ(s.rightLog->Count("CollisionEnter"), 1);
    auto* leftCollider = s.left->GetComponent<CircleCollider2D>();
    auto* rightCollider = s.right->GetComponent<CircleCollider2D>();

    const auto* l = s.leftLog->First("CollisionEnter");
    // The recorder stores collider() as other and otherCollider() as self: seen from the receiver,
    // collider() is the one it hit.
    EXPECT_EQ(l->other.get(), rightCollider);
    EXPECT_EQ(l->self.get(), leftCollider);
    EXPECT_EQ(l->otherBody.get(), BodyOf(s.right));
    EXPECT_EQ(l->selfBody.get(), BodyOf(s.left));
    EXPECT_EQ(l->otherEntik.get(), s.right);
    // Relative velocity is the other body's minus one's own: 0 - 5 for the left ball, 5 - 0 for
    // the right.
    EXPECT_NEAR(l->relativeVelocity.x, -5.0f, 1e-4f);
    ASSERT_EQ(l->points.size(), 1u);
    EXPECT_NEAR(l->points[0].normal.x, -1.0f, 1e-4f);  // from the other towards this one
    EXPECT_GT(l->points[0].point.x, 2.0f);
    EXPECT_LT(l->points[0].point.x, 3.0f);

    const auto* r = s.rightLog->First("CollisionEnter");
    EXPECT_EQ(r->other.get(), leftCollider);
    EXPECT_EQ(r->otherBody.get(), BodyOf(s.left));
    EXPECT_NEAR(r->relativeVelocity.x, 5.0f, 1e-4f);
    ASSERT_EQ(r->points.size(), 1u);
    EXPECT_NEAR(r->points[0].normal.x, 1.0f, 1e-4f);
    EXPECT_EQ(r->points[0].point, l->points[0].point);

    // Equal balls trade their speeds and part again.
    EXPECT_EQ(s.leftLog->Count("CollisionExit"), 1);
    EXPECT_EQ(s.rightLog->Count("CollisionExit"), 1);
}

TEST(Contact2DTest, BothSidesGetTheirCallWhenTheFirstOneDestroysTheOther) {
    Collision s;
    // A Ref turns false once its object is gone, which the raw pointers in s cannot show.
    Ref<Entik> left(s.left), right(s.right);
    int destroyedSeen = 0;
    auto destroyOther = [&](const Collision2D& c) {
        // Still there for this step's calls; gone at the end of the frame.
        Object::Destroy(c.entik());
        // Adds 1 per call if the object is marked at once. A total of 2 means the second side
        // still got its call after the first had marked it for destruction.
        destroyedSeen += c.entik()->IsDestroying();
    };
    s.leftLog->onCollisionEnter = destroyOther;
    s.rightLog->onCollisionEnter = destroyOther;
    s.p.Frames(40);
    EXPECT_EQ(destroyedSeen, 2);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
}

TEST(Contact2DTest, DestroyingTheOtherSideAtOnceSkipsItsCall) {
    Collision s;
    Ref<ContactRecorder> leftLog(s.leftLog), rightLog(s.rightLog);
    int calls = 0;
    auto destroyOther = [&](const Collision2D& c) {
        ++calls;
        // The other side and its recorder are gone when this returns, so the second call has no
        // receiver and the count stays at 1.
        Object::DestroyImmediate(c.entik());
    };
    s.leftLog->onCollisionEnter = destroyOther;
    s.rightLog->onCollisionEnter = destroyOther;
    s.p.Frames(40);
    EXPECT_EQ(calls, 1);
    // The test does not depend on which side is called first: exactly one recorder must survive,
    // and the checks below follow that one.
    EXPECT_TRUE(static_cast<bool>(leftLog) != static_cast<bool>(rightLog));
    ContactRecorder* survivor = leftLog ? leftLog.get() : rightLog.get();
    EXPECT_EQ(survivor->Count("CollisionEnter"), 1);
    // The destroyed side's contact ends with it; the survivor hears of it with nobody on the other end.
    EXPECT_EQ(survivor->Count("CollisionExit"), 1);
    EXPECT_EQ(survivor->First("CollisionExit")->other.get(), nullptr);
}

TEST(Contact2DTest, ATriggerReportsOneEnterAndOneExitToBothSides) {
    PhysicsRuntime p;
    Entik* zone = MakeStaticBox({0, 0}, {10, 1}, "DeadLine");
    zone->GetComponent<BoxCollider2D>()->set_isTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    Entik* ball = MakeBall({0, 3});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    int enters = 0;
    ballLog->onTriggerEnter = [&](Collider2D& other) { enters += other.entik()->name() == "DeadLine"; };
    // The ball overlaps the zone while its centre is between y = 1 and y = -1. Falling from 3 it
    // passes through once, hence one enter and one exit.
    p.Frames(100);
    EXPECT_LT(PositionOf(ball).y, -2.0f);  // fell through
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit"), 1);
    EXPECT_GT(ballLog->Count("TriggerStay"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->First("TriggerEnter")->otherEntik.get(), ball);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_EQ(ballLog->Count("CollisionEnter") + zoneLog->Count("CollisionEnter"), 0);
}

TEST(Contact2DTest, StayRunsWhileTouchingAndExitFollowsTheParting) {
    PhysicsRuntime p;
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Entik* ball = MakeBall({0, 1.2f});
    p.Frames(30);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    int stays = groundLog->Count("CollisionStay");
    EXPECT_GT(stays, 5);
    // This points into the recorder's vector, which may reallocate when later frames append calls,
    // so it is read before the next Frames.
    const auto* stay = groundLog->First("CollisionStay");
    EXPECT_FALSE(stay->points.empty());
    EXPECT_NEAR(stay->points[0].normal.y, -1.0f, 1e-3f);  // from the ball down into the ground

    // Moving the ball 4 units up breaks the contact without destroying anything, so the exit can
    // still name its collider.
    ball->transform()->set_position({0, 5, 0});
    p.Frames(2);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->First("CollisionExit")->other.get(), ball->GetComponent<CircleCollider2D>());
}

TEST(Contact2DTest, AManyPieceColliderMakesOneEnterPerPairOfColliders) {
    PhysicsRuntime p;
    Entik* ground = MakeStaticBox({0, 0}, {20, 1});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    std::vector<Vector2> points;
    // 25 points from x = -2.5 to 2.3 give 24 segments, and the polygon built from them splits into
    // many pieces. Their contacts with the ground must be merged into one enter that carries
    // several points, with no exit while the line lies there.
    for (int i = 0; i < 25; ++i) points.push_back({-2.5f + 0.2f * static_cast<float>(i), 0.0f});
    Entik* line = Entik::Create("Line");
    line->transform()->set_position({0, 1, 0});
    auto* polygon = line->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, StripOutline(points, 0.1f));
    line->AddComponent<Rigidbody2D>();
    auto* lineLog = line->AddComponent<ContactRecorder>();
    p.Frames(60);
    EXPECT_GT(polygon->shapeCount(), 10);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(lineLog->Count("CollisionEnter"), 1);
    EXPECT_GT(lineLog->First("CollisionEnter")->points.size(), 1u);
    EXPECT_EQ(lineLog->Count("CollisionExit"), 0);
}

TEST(Contact2DTest, OnlyEnabledComponentsAreCalledAndABodyHearsOfItsChildColliders) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* root = Entik::Create("Body");
    root->transform()->set_position({0, 2, 0});
    root->AddComponent<Rigidbody2D>();
    auto* rootLog = root->AddComponent<ContactRecorder>();
    auto* asleep = root->AddComponent<ContactRecorder>();
    // Disabled before the first frame, so this recorder must stay empty although the enabled one
    // beside it is called for the child's landing.
    asleep->set_enabled(false);
    Entik* part = Entik::Create("Part", root->transform());
    part->AddComponent<CircleCollider2D>();
    auto* partLog = part->AddComponent<ContactRecorder>();
    p.Frames(100);
    EXPECT_EQ(partLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(rootLog->Count("CollisionEnter"), 1);
    EXPECT_TRUE(asleep->calls.empty());
}

TEST(Contact2DTest, DisablingAColliderEndsItsContacts) {
    PhysicsRuntime p;
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Entik* ball = MakeBall({0, 1.1f});
    p.Frames(20);
    auto* collider = ball->GetComponent<CircleCollider2D>();
    ASSERT_TRUE(collider->IsTouching(ground->GetComponent<BoxCollider2D>()));
    collider->set_enabled(false);
    // IsTouching changes at once, while the exit call is checked after the next frame. The
    // collider is disabled but not destroyed, so that exit still names it.
    EXPECT_FALSE(collider->IsTouching(ground->GetComponent<BoxCollider2D>()));
    p.Frames(1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->First("CollisionExit")->other.get(), collider);
    p.Frames(40);
    EXPECT_LT(PositionOf(ball).y, 0.0f);  // nothing holds it now
}

TEST(Contact2DTest, KinematicAndStaticBodiesDoNotTouchEachOther) {
    PhysicsRuntime p;
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Entik* held = MakeBall({0, 0.8f});  // overlapping the ground
    // Set before the first frame, so the ball is not stepped as a dynamic body while its bottom at
    // 0.3 is below the ground's top at 0.5.
    BodyOf(held)->set_isKinematic(true);
    p.Frames(10);
    EXPECT_TRUE(groundLog->calls.empty());
    // The overlap ignored so far has to count as a new contact once the body is dynamic.
    BodyOf(held)->set_isKinematic(false);
    p.Frames(10);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
}

}  // namespace
