/*
 * Builds small scenes and checks the size, place and material that colliders have in the
 * simulation, for the most part by where a falling ball or box comes to rest. In the test kit's
 * builders a ball has a body and a box has none. A frame is 0.02 s, so 100 frames simulate 2 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Physics2DTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The velocity of a ball that does not bounce may not turn upward; the limit of 300 frames (6 s)
// then ends the wait, and the result is its resting height.
float HighestAfterFirstBounce(PhysicsRuntime& p, Entik* ball) {
    // Fall until the first contact turns the velocity upward, then track the top of the hop.
    int frame = 0;
    while (BodyOf(ball)->velocity().y <= 0.0f && frame++ < 300) p.Frames(1);
    float top = PositionOf(ball).y;
    for (int i = 0; i < 100; ++i) {
        p.Frames(1);
        top = std::max(top, PositionOf(ball).y);
    }
    return top;
}

TEST(Collider2DTest, CircleRestsOnAnEdgeAtTheEdgeRadius) {
    PhysicsRuntime p;
    Entik* ground = Entik::Create("Line");
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
    edge->set_edgeRadius(0.05f);
    Entik* ball = MakeBall({0.3f, 2});
    p.Frames(150);
    // Ball radius 0.5 plus edge radius 0.05 is 0.55; the expected centre lies 0.005 lower, and the
    // tolerance is tight enough to tell it from a ball at 0.5 on a bare line.
    EXPECT_NEAR(PositionOf(ball).y, 0.545f, 0.003f);
    EXPECT_EQ(edge->shapeCount(), 2);
}

TEST(Collider2DTest, ShapesFollowTheTransformsScale) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* big = MakeBall({-2, 3});
    big->transform()->set_localScale({1.5f, 1.5f, 1.5f});
    Entik* grows = MakeBall({2, 3});
    p.Frames(100);
    EXPECT_NEAR(PositionOf(big).y, 0.5f + 0.75f, 0.02f);
    EXPECT_NEAR(PositionOf(grows).y, 0.5f + 0.5f, 0.02f);

    // Scaling a ball that already rests must resize its circle too: radius 0.5 * 1.5 = 0.75 lifts
    // the centre from 1.0 to 1.25.
    grows->transform()->set_localScale({1.5f, 1.5f, 1.5f});
    p.Frames(100);
    EXPECT_NEAR(PositionOf(grows).y, 0.5f + 0.75f, 0.02f);
}

TEST(Collider2DTest, ColliderWithoutABodyIsStaticAndFollowsItsTransformWhenCodeMovesIt) {
    PhysicsRuntime p;
    Entik* ground = MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({0, 3});
    p.Frames(100);
    EXPECT_EQ(PositionOf(ground), (Vector2{0, 0}));
    EXPECT_EQ(ground->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);

    // The ground's top drops to -4.5, so the ball that rested at 1.0 must fall again and settle
    // with its centre at -4.0.
    ground->transform()->set_position({0, -5, 0});
    p.Frames(100);
    EXPECT_NEAR(PositionOf(ball).y, -4.0f, 0.02f);
}

TEST(Collider2DTest, ChildColliderMovesWithTheBodyAbove) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {20, 1});
    Entik* root = Entik::Create("Crate");
    root->transform()->set_position({0, 3, 0});
    Rigidbody2D* body = root->AddComponent<Rigidbody2D>();
    Entik* part = Entik::Create("Part", root->transform());
    part->transform()->set_localPosition({2, 0, 0});
    auto* box = part->AddComponent<BoxCollider2D>();
    box->set_offset({0, -0.5f});
    p.Frames(120);
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The root has no collider of its own, so the one counted is the child's.
    EXPECT_EQ(body->attachedColliderCount(), 1);
    // The box's bottom (0.5 + 0.5 below the root) rests on the ground's top at 0.5.
    EXPECT_NEAR(PositionOf(root).y, 1.5f, 0.02f);
    EXPECT_NEAR(PositionOf(part).x, 2.0f, 0.02f);
}

TEST(Collider2DTest, OffsetMovesTheShapeAwayFromTheBody) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {10, 1});
    Entik* ball = MakeBall({0, 4});
    ball->GetComponent<CircleCollider2D>()->set_offset({0, 1});
    p.Frames(150);
    // The circle's centre is 1 above the body and rests at 1.0, so the body itself ends at 0, in
    // the middle of the ground box.
    EXPECT_NEAR(PositionOf(ball).y, 0.0f, 0.02f);
}

TEST(Collider2DTest, BouncinessComesFromTheColliderOrItsBodysMaterial) {
    struct Case {
        const char* where;
        float bounciness;
        float minTop, maxTop;
    };
    // From 5 the ball falls 4 units to its resting height of 1. Bounciness 0.8 keeps 0.8 of the
    // speed and so 0.64 of the height: 1 + 2.56 = 3.56, inside 2.5 to 3.7. In the "none" case the
    // material is created but attached to nothing.
    for (Case c : {Case{"none", 0.0f, 0.99f, 1.05f}, Case{"collider", 0.8f, 2.5f, 3.7f}, Case{"body", 0.8f, 2.5f, 3.7f}}) {
        SCOPED_TRACE(c.where);
        PhysicsRuntime p;
        MakeStaticBox({0, 0}, {10, 1});
        Entik* ball = MakeBall({0, 5});
        auto material = std::make_shared<PhysicsMaterial2D>(0.4f, c.bounciness);
        if (std::string(c.where) == "collider") ball->GetComponent<CircleCollider2D>()->set_sharedMaterial(material);
        if (std::string(c.where) == "body") BodyOf(ball)->set_sharedMaterial(material);
        float top = HighestAfterFirstBounce(p, ball);
        EXPECT_GE(top, c.minTop);
        EXPECT_LE(top, c.maxTop);
    }
}

TEST(Collider2DTest, EditingASharedMaterialReachesTheCollidersThatUseIt) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {40, 1});
    auto material = std::make_shared<PhysicsMaterial2D>(0.0f, 0.0f);
    Entik* slider = MakeStaticBox({0, 1}, {1, 1}, "Slider");
    Rigidbody2D* body = slider->AddComponent<Rigidbody2D>();
    slider->GetComponent<BoxCollider2D>()->set_sharedMaterial(material);
    p.Frames(10);
    body->set_velocity({5, 0});
    p.Frames(25);
    EXPECT_NEAR(body->velocity().x, 5.0f, 0.05f);  // no friction: it keeps sliding

    // The edit goes through the test's own pointer, and the collider is not given the material
    // again. The next 75 frames leave 1.5 s for friction to stop the box.
    material->set_friction(1.0f);
    p.Frames(75);
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.01f);
}

TEST(Collider2DTest, ADegenerateShapeMakesNoShapeAndSaysSo) {
    PhysicsRuntime p;
    // Capturing starts before the box exists, so a message from the setter or from the frame is
    // caught alike.
    LogCapture log;
    Entik* e = Entik::Create("Flat");
    auto* box = e->AddComponent<BoxCollider2D>();
    box->set_size({2, 0});
    p.Frames(1);
    EXPECT_EQ(box->shapeCount(), 0);
    EXPECT_TRUE(log.Contains("BoxCollider2D on 'Flat'"));
    box->set_size({2, 1});
    p.Frames(1);
    EXPECT_EQ(box->shapeCount(), 1);
}

TEST(Collider2DTest, BoundsCoverTheShapes) {
    PhysicsRuntime p;
    Entik* e = MakeStaticBox({3, 4}, {2, 1});
    e->GetComponent<BoxCollider2D>()->set_offset({1, 0});
    p.Frames(1);
    Bounds b = e->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.min().x, 3.0f, 0.02f);  // 2 wide around x = 3 + 1
    EXPECT_NEAR(b.max().x, 5.0f, 0.02f);
    EXPECT_NEAR(b.min().y, 3.5f, 0.02f);
    EXPECT_NEAR(b.max().y, 4.5f, 0.02f);
}

}  // namespace
