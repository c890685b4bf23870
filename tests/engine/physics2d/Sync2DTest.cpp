// What the bridge hands to Box2D before a step: only what code moved or changed since the last
// one, but all of that, however long a body has lain still; and a destroyed body goes whole.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "Physics2DTestKit.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

using namespace engine;
using namespace engine::testing;

namespace {

Physics2DWorld& World() { return Runtime::Current().Module<Physics2DWorld>(); }

int FixturesInTheWorld() {
    int n = 0;
    for (b2Body* b = World().native().GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// A body of many shapes: an edge collider and a strip outline along a gentle wave of `count` points.
Entik* MakeLongStrip(Vector2 at, int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) points.push_back({0.12f * i - 0.06f * count, 0.05f * std::sin(0.3f * i)});
    Entik* e = Entik::Create("Strip");
    e->transform()->set_position(Vector3(at));
    auto* edge = e->AddComponent<EdgeCollider2D>();
    edge->SetPoints(points);
    edge->set_edgeRadius(0.05f);
    e->AddComponent<PolygonCollider2D>()->SetPath(0, StripOutline(points, 0.1f));
    e->AddComponent<Rigidbody2D>()->set_mass(10.0f);
    return e;
}

TEST(Sync2DTest, ASleepingBodyMovedThroughItsParentIsTeleported) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* holder = Entik::Create("Holder");
    Entik* ball = MakeBall({0, 3});
    ball->transform()->SetParent(holder->transform());
    p.Frames(200);
    ASSERT_TRUE(BodyOf(ball)->IsSleeping());
    holder->transform()->set_position({20, 5, 0});
    p.Frames(1);
    EXPECT_NEAR(BodyOf(ball)->position().x, 20.0f, 1e-4f);
    EXPECT_TRUE(BodyOf(ball)->IsAwake());
    float teleported = PositionOf(ball).y;
    EXPECT_GT(teleported, 5.5f);
    p.Frames(10);
    EXPECT_LT(PositionOf(ball).y, teleported - 0.1f);  // off the box: falling
}

TEST(Sync2DTest, AStaticColliderMovedByCodeCarriesItsShapeAlong) {
    PhysicsRuntime p;
    Entik* box = MakeStaticBox({0, 0}, {2, 1});
    p.Frames(50);
    box->transform()->set_position({10, 0, 0});
    Entik* ball = MakeBall({10, 3});
    p.Frames(150);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);  // resting on the moved box's top at 0.5
    EXPECT_FALSE(box->GetComponent<Collider2D>()->OverlapPoint({0, 0}));
}

TEST(Sync2DTest, ABodyAtRestStaysAsleepExactlyWhereThePhysicsLeftIt) {
    PhysicsRuntime p;
    Entik* slope = MakeStaticBox({0, 0}, {10, 1});
    slope->transform()->set_rotation(Quaternion::Euler(0, 0, 3));
    Entik* box = Entik::Create("Crate");
    box->transform()->SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 0, 10));
    box->AddComponent<BoxCollider2D>()->set_size({1, 1});
    box->AddComponent<Rigidbody2D>();
    p.Frames(300);
    ASSERT_TRUE(BodyOf(box)->IsSleeping());
    Vector2 position = BodyOf(box)->position();
    float rotation = BodyOf(box)->rotation();
    p.Frames(200);
    EXPECT_TRUE(BodyOf(box)->IsSleeping());
    EXPECT_EQ(BodyOf(box)->position(), position);
    EXPECT_EQ(BodyOf(box)->rotation(), rotation);
}

TEST(Sync2DTest, ALayerChangeOfAColliderLongLeftAloneTakesEffect) {
    PhysicsRuntime p;
    Physics2D::IgnoreLayerCollision(8, 9, true);
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({0, 2});
    ball->set_layer(8);
    BodyOf(ball)->set_sleepMode(RigidbodySleepMode2D::NeverSleep);
    p.Frames(100);
    ASSERT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);  // resting on the ground
    ground->set_layer(9);  // which the ball's layer passes through
    p.Frames(50);
    EXPECT_LT(PositionOf(ball).y, -2.0f);
}

TEST(Sync2DTest, AnEditOfASharedMaterialReachesCollidersLongLeftAlone) {
    PhysicsRuntime p;
    auto material = std::make_shared<PhysicsMaterial2D>(0.4f, 0.0f);
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    ground->GetComponent<Collider2D>()->set_sharedMaterial(material);
    p.Frames(100);
    Entik* ball = MakeBall({0, 4});
    p.Frames(5);
    material->set_bounciness(1.0f);
    p.Frames(55);  // the ball lands about 0.9 s after it was let go, and bounces back up
    float highest = -1e9f;
    for (int i = 0; i < 40; ++i) {
        p.Frames(1);
        highest = std::max(highest, PositionOf(ball).y);
    }
    EXPECT_GT(highest, 2.5f);
}

TEST(Sync2DTest, ADestroyedBodyGoesWholeAndWhatLayOnItFalls) {
    PhysicsRuntime p;
    // The strip (48 units long) bridges two ledges; the ball lies on it between them.
    MakeStaticBox({-20, -1}, {6, 1});
    MakeStaticBox({20, -1}, {6, 1});
    MakeStaticBox({0, -10}, {60, 1});
    Entik* strip = MakeLongStrip({0, 0}, 400);
    Entik* ball = MakeBall({0, 1.5f});
    auto* recorder = ball->AddComponent<ContactRecorder>();
    p.Frames(600);
    ASSERT_TRUE(BodyOf(ball)->IsSleeping());
    ASSERT_GT(PositionOf(ball).y, 0.0f);  // on the strip
    const int bodies = World().native().GetBodyCount();
    const int fixtures = FixturesInTheWorld();
    const int shapes = strip->GetComponent<EdgeCollider2D>()->shapeCount() + strip->GetComponent<PolygonCollider2D>()->shapeCount();
    Object::DestroyImmediate(strip);
    EXPECT_EQ(World().native().GetBodyCount(), bodies - 1);  // no static body left for its colliders
    EXPECT_EQ(FixturesInTheWorld(), fixtures - shapes);
    p.Frames(1);
    // Every contact with the strip's colliders ended.
    EXPECT_GT(recorder->Count("CollisionExit"), 0);
    EXPECT_EQ(recorder->Count("CollisionExit"), recorder->Count("CollisionEnter"));
    p.Frames(60);
    EXPECT_LT(PositionOf(ball).y, -5.0f);  // woken, falling through the gap
}

TEST(Sync2DTest, AColliderTakenOffABodyThatStaysLeavesAtOnce) {
    PhysicsRuntime p;
    Entik* body = Entik::Create("Body");
    auto* rb = body->AddComponent<Rigidbody2D>();
    rb->set_useAutoMass(true);
    rb->set_gravityScale(0.0f);
    Entik* left = Entik::Create("Left", body->transform());
    left->transform()->set_localPosition({-2, 0, 0});
    left->AddComponent<BoxCollider2D>()->set_size({1, 1});
    Entik* right = Entik::Create("Right", body->transform());
    right->transform()->set_localPosition({2, 0, 0});
    right->AddComponent<BoxCollider2D>()->set_size({1, 1});
    p.Frames(1);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
    Object::DestroyImmediate(right);
    EXPECT_NEAR(rb->mass(), 1.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, -2.0f, 1e-4f);
    EXPECT_EQ(FixturesInTheWorld(), 1);
}

TEST(Sync2DTest, ShapesOfAColliderTakenOffABodyAboutToGoLeaveBeforeTheNextStep) {
    PhysicsRuntime p;
    Entik* body = Entik::Create("Body");
    body->AddComponent<Rigidbody2D>()->set_gravityScale(0.0f);
    Entik* part = Entik::Create("Part", body->transform());
    part->AddComponent<BoxCollider2D>()->set_size({1, 1});
    Entik* other = Entik::Create("Other", body->transform());
    other->AddComponent<BoxCollider2D>()->set_size({1, 1});
    p.Frames(1);
    ASSERT_EQ(FixturesInTheWorld(), 2);
    Object::Destroy(body);  // at the end of the frame
    part->GetComponent<BoxCollider2D>()->set_enabled(false);
    Physics2D::SyncTransforms();
    EXPECT_EQ(FixturesInTheWorld(), 1);
    p.Frames(1);
    EXPECT_EQ(FixturesInTheWorld(), 0);
}

}  // namespace
