/*
 * Asks the physics world questions from code: what lies at a point, in a circle, along a ray in
 * the plane or along a 3D ray through it. Layers, trigger settings and recent transform changes
 * decide which colliders may answer. Most tests query without stepping a frame, so the queries
 * themselves must take in new and moved colliders. Frames are stepped where layers have to decide
 * contacts, and the effect is read from where the balls end up.
 */
#include <gtest/gtest.h>

#include "Physics2DTestKit.h"
#include "engine/core/LayerMask.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kLayerA = 8;
constexpr int kLayerB = 9;

// Hands the entik back so that a Make call can be wrapped in place.
Entik* OnLayer(Entik* e, int layer) {
    e->set_layer(layer);
    return e;
}

TEST(Query2DTest, OverlapPointRespectsTheLayerMask) {
    PhysicsRuntime p;
    Entik* onDefault = MakeStaticBox({0, 0}, {2, 2}, "Default");
    Entik* onA = OnLayer(MakeStaticBox({0, 0}, {2, 2}, "A"), kLayerA);
    Entik* ignored = OnLayer(MakeStaticBox({5, 0}, {2, 2}, "Ignored"), 2);  // "Ignore Raycast"
    (void)ignored;
    auto colliderOf = [](Entik* e) { return e->GetComponent<BoxCollider2D>(); };

    // Both boxes cover this point, so the mask alone decides which one is found.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << kLayerA), colliderOf(onA));
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << 0), colliderOf(onDefault));
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 0), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    // The default mask leaves out layer 2. The next line finds the same box once that layer is
    // asked for.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}, Physics2D::AllLayers), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
}

TEST(Query2DTest, IgnoredLayerPairsPassThroughEachOther) {
    PhysicsRuntime p;
    OnLayer(MakeStaticBox({0, 0}, {10, 1}), kLayerB);
    Entik* ghost = OnLayer(MakeBall({-2, 3}), kLayerA);
    Entik* solid = MakeBall({2, 3});
    Physics2D::IgnoreLayerCollision(kLayerA, kLayerB);
    // Asked with the layers swapped: ignoring a pair holds in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kLayerB, kLayerA));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(kLayerA) & (1 << kLayerB), 0);
    p.Frames(100);
    // Starting over the box, a ball that ignores it falls some 20 units in 2 s.
    EXPECT_LT(PositionOf(ghost).y, -3.0f);
    // The box's top at 0.5 plus the ball's radius of 0.5.
    EXPECT_NEAR(PositionOf(solid).y, 1.0f, 0.02f);

    // Allowed again: the next ball of that layer lands.
    Physics2D::IgnoreLayerCollision(kLayerA, kLayerB, false);
    // Dropped clear of the solid ball, which still rests at x = 2.
    Entik* lands = OnLayer(MakeBall({-4, 3}), kLayerA);
    p.Frames(100);
    EXPECT_NEAR(PositionOf(lands).y, 1.0f, 0.02f);
}

TEST(Query2DTest, ChangingAnEntiksLayerRefiltersItsContacts) {
    PhysicsRuntime p;
    OnLayer(MakeStaticBox({0, 0}, {10, 1}), kLayerB);
    Physics2D::IgnoreLayerCollision(kLayerA, kLayerB);
    Entik* ball = MakeBall({0, 1.5f});
    p.Frames(60);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);
    // The ball is at rest on the box when its layer changes. The existing contact has to be
    // dropped, or it would go on lying there.
    ball->set_layer(kLayerA);
    p.Frames(60);
    EXPECT_LT(PositionOf(ball).y, 0.0f);
}

TEST(Query2DTest, RayIntersectionFindsTheNearestColliderAlongTheRay) {
    PhysicsRuntime p;
    Entik* near = MakeStaticBox({0, 0}, {2, 2}, "Near");
    Entik* far = OnLayer(MakeStaticBox({0, 0}, {4, 4}, "Far"), kLayerA);
    // The boxes overlap in the plane and differ only in z, which physics ignores but a ray
    // intersection uses.
    far->transform()->set_position({0, 0, 5});
    Ray down({0.5f, 0.5f, -10.0f}, {0, 0, 1});

    RaycastHit2D hit = Physics2D::GetRayIntersection(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entik(), near);
    // From z = -10 to the near box at z = 0. The far one at z = 5 gives 15 below.
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    EXPECT_EQ(hit.point, (Vector2{0.5f, 0.5f}));

    hit = Physics2D::GetRayIntersection(down, Physics2D::Infinity, 1 << kLayerA);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entik(), far);
    EXPECT_NEAR(hit.distance, 15.0f, 1e-4f);

    EXPECT_FALSE(Physics2D::GetRayIntersection(down, 12.0f, 1 << kLayerA));  // too short to reach z = 5
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({3.0f, 0, -10}, {0, 0, 1})));
    // x = 1.5 misses the near box, whose half width is 1, and meets the far one, whose half width
    // is 2.
    EXPECT_TRUE(Physics2D::GetRayIntersection(Ray({1.5f, 0, -10}, {0, 0, 1}), Physics2D::Infinity, -1));
    EXPECT_EQ(Physics2D::GetRayIntersectionAll(down, Physics2D::Infinity, -1).size(), 2u);

    // A slanted ray meets each collider where it crosses that collider's z.
    Ray slanted({-10.0f, 0.5f, -10.0f}, {1, 0, 1});
    // At z = 0 the ray has reached x = 0, inside the near box. At z = 5 it is at x = 5, past the
    // far box's side at 2.
    hit = Physics2D::GetRayIntersection(slanted, Physics2D::Infinity, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entik(), near);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
}

TEST(Query2DTest, RayIntersectionTouchesARoundedEdgeWithinItsRadius) {
    PhysicsRuntime p;
    Entik* line = Entik::Create("Line");
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}, {2, 0}});
    edge->set_edgeRadius(0.05f);
    // A line has no width of its own: 0.04 is within its radius of 0.05, and 0.08 is not.
    EXPECT_TRUE(Physics2D::GetRayIntersection(Ray({1.0f, 0.04f, -10}, {0, 0, 1})));
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({1.0f, 0.08f, -10}, {0, 0, 1})));
}

TEST(Query2DTest, RaycastHitsTheFirstColliderAlongTheLine) {
    PhysicsRuntime p;
    Entik* first = MakeStaticBox({3, 0}, {1, 1}, "First");
    MakeStaticBox({6, 0}, {1, 1}, "Second");
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entik(), first);
    // The first box spans x = 2.5 to 3.5, so the ray stops at its left face, whose normal points
    // back along the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), first->transform());

    // A length of 2 ends short of that face.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);

    // From inside a collider: that collider, at once.
    hit = Physics2D::Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entik(), first);
    EXPECT_EQ(hit.distance, 0.0f);
    Physics2D::set_queriesStartInColliders(false);
    // With the setting off, the box around the start is passed over and the next one is hit.
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {1, 0}).collider->entik()->name(), "Second");
}

TEST(Query2DTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    PhysicsRuntime p;
    Entik* box = MakeStaticBox({0, 0}, {1, 1});
    p.Frames(1);
    box->transform()->set_position({10, 0, 0});
    // No frame is stepped after the move, so the query has to bring the world up to date itself.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
    // Colliders added this frame count at once too.
    MakeStaticBox({20, 0}, {1, 1});
    EXPECT_NE(Physics2D::OverlapPoint({20, 0}), nullptr);
}

TEST(Query2DTest, TriggersAreHitUnlessQueriesSkipThem) {
    PhysicsRuntime p;
    Entik* zone = MakeStaticBox({0, 0}, {2, 2});
    zone->GetComponent<BoxCollider2D>()->set_isTrigger(true);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    // The setting holds for both kinds of query checked below.
    Physics2D::set_queriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({0, 0, -10}, {0, 0, 1})));
}

TEST(Query2DTest, OverlapCircleFindsWhatTheCircleTouches) {
    PhysicsRuntime p;
    Entik* box = MakeStaticBox({3, 0}, {1, 1});
    // The box's nearest face is at x = 2.5: a radius of 2 falls short and 2.6 reaches it.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.0f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.6f)->entik(), box);
}

}  // namespace
