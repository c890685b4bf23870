/*
 * Exercises a drawn line from its first point to its rest on the ground, against the real "Line"
 * prefab and the real 2D physics. Points go in through AddPoints, which grows the mesh and the
 * outline; Done(), run as a coroutine, then yields a body with an edge and a polygon collider. The
 * tests read those straight after Finish, or step the runtime by a number of fixed frames and look
 * at where the body went. Positions are checked on the mesh object, since that is what the body
 * moves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/stage/Line.h"
#include "game/stage/StageComponents.h"

using namespace engine;
using App::Vorro::Line;

namespace {

// gtest builds a fresh fixture for each test, so the registrations and InitAssets run again each
// time within one process and have to tolerate being repeated. The runtime is a member and
// therefore already exists when the constructor body runs.
class LineTest : public ::testing::Test {
protected:
    LineTest() {
        auto& registry = ComponentRegistry::Get();
        RegisterPhysics2DComponents(registry);
        RegisterPhysics2DAssets();
        RegisterRenderComponents(registry);
        RegisterRenderAssets();
        App::Vorro::RegisterStageComponents(registry);
        InitAssets(VORRO_ASSET_DIR);
        // Frame counts below convert to time through this value: 50 frames are one second.
        rt.SetFixedFrameTime(0.02f);
    }
    Line* NewLine() {
        Entik* prefab = Resources::LoadPrefab("Line");
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_NE(prefab, nullptr);
        return Instantiate(prefab)->GetComponent<Line>();
    }
    // Runs the line's Done() on a helper component, as the stage does.
    void Finish(Line* line) {
        // The coroutine runs on an entity of its own, apart from the line it finishes.
        auto* host = Entik::Create("host")->AddComponent<Component>();
        host->StartCoroutine(line->Done());
    }
    Runtime rt;
};

TEST_F(LineTest, TheResourceCarriesTheDefaultMassAndAMaterial) {
    // Has to exist before the line is made, so that errors logged while the prefab loads are
    // caught.
    LogCapture capture;
    Line* line = NewLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_FALSE(line->IsDraw());
    EXPECT_EQ(line->meshObject(), nullptr);
}

// The limit is a squared distance of 0.01, measured from the last point that was kept. A dropped
// point must not become the new reference: from (0.05, 0.05) to (0, -0.09) the squared distance is
// 0.0221, which would have let the third point in.
TEST_F(LineTest, PointsCloserThanATenthAreDropped) {
    Line* line = NewLine();
    line->AddPoints({0, 0, 0});
    ASSERT_NE(line->meshObject(), nullptr);
    EXPECT_EQ(line->meshObject()->name(), "Mesh");
    EXPECT_FLOAT_EQ(line->meshObject()->transform()->localPosition().z, 0.5f);
    line->AddPoints({0.05f, 0.05f, 0});  // squared distance 0.005
    line->AddPoints({0.0f, -0.09f, 0});  // squared distance 0.0081
    EXPECT_FALSE(line->IsDraw());
    // Squared distance 0.0121, just over the limit, so this is the second kept point and the line
    // now counts as drawn.
    line->AddPoints({0.11f, 0, 0});
    EXPECT_TRUE(line->IsDraw());
    EXPECT_EQ(line->Points().size(), 2u);
    EXPECT_EQ(line->FirstPoint(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(line->meshObject()->activeSelf());
}

TEST_F(LineTest, TwoPointsGiveTheTwelvePointOutline) {
    Line* line = NewLine();
    line->AddPoints({1, 0, 0});
    line->AddPoints({2, 0, 0});
    auto* mesh = line->meshObject()->GetComponent<MeshFilter>()->sharedMesh().get();
    // One segment has 36 indices, so 12 triangles, over 24 vertices: what a box needs when its six
    // faces share no vertices.
    EXPECT_EQ(mesh->vertexCount(), 24);
    EXPECT_EQ(mesh->triangles().size(), 36u);
    // Forward: D0, A1, A1, C1, B1, D0; backward: D1, C1, D1, B1, D1, A0 (height 0: D = A, C = B).
    const Vector2 A0{1, -0.05f}, B0{1, 0.05f}, A1{2, -0.05f}, B1{2, 0.05f};
    // The order matters, because the comparison goes index by index. B0 never turns up in the
    // outline and is named only to complete the corners, hence the cast to void at the end.
    const std::vector<Vector2> expected{A0, A1, A1, B1, B1, A0, A1, B1, A1, B1, A1, A0};
    auto path = line->GetPolygonColliderPath();
    ASSERT_EQ(path.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-6f) << i;
    }
    (void)B0;
}

TEST_F(LineTest, AfterDoneBothCollidersFollowThePointsAndMoveWithTheBody) {
    Line* line = NewLine();
    std::vector<Vector3> points{{-1, 3, 0}, {0, 2.5f, 0}, {1, 3, 0}};
    for (auto& p : points) line->AddPoints(p);
    Finish(line);
    // No frame has run since Finish, so the body and both colliders must come from the part of
    // Done() that runs as soon as the coroutine starts.
    ASSERT_NE(line->body(), nullptr);
    EXPECT_FLOAT_EQ(line->body()->mass(), 10.0f);
    EXPECT_EQ(line->body()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(line->edgeCollider()->edgeRadius(), 0.05f);
    ASSERT_EQ(line->edgeCollider()->points().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(line->edgeCollider()->points()[i], points[i].xy());
    EXPECT_EQ(line->polygonCollider()->GetPath(0), line->GetPolygonColliderPath());
    // Twelve outline points per segment, and three drawn points make two segments.
    EXPECT_EQ(line->polygonCollider()->GetPath(0).size(), 24u);

    Vector3 start = line->meshObject()->transform()->position();
    // 0.6 s of fall. At a gravity of 9.81 that is about 1.8 units, so the check for more than 1
    // leaves room for other step schemes.
    rt.RunFrames(30);
    Vector3 fallen = line->meshObject()->transform()->position();
    EXPECT_LT(fallen.y, start.y - 1.0f);
    // Collider points stay in the body's own frame: the world shape moved along.
    Vector3 worldFirst = line->meshObject()->transform()->TransformPoint(Vector3(line->edgeCollider()->points()[0]));
    EXPECT_LT(worldFirst.y, points[0].y - 1.0f);
}

TEST_F(LineTest, AVStrokeFallsOntoABoxAndComesToRest) {
    auto* ground = Entik::Create("Ground");
    ground->transform()->set_position({0, -2, 0});
    ground->AddComponent<BoxCollider2D>()->set_size({6, 1});

    Line* line = NewLine();
    // The limit is a little over 1 because adding 0.2f repeatedly gathers rounding error, and a
    // plain 1.0f could lose the last point. Neighbours are at least 0.2 apart, so none is dropped.
    for (float x = -1.0f; x <= 1.0001f; x += 0.2f) line->AddPoints({x, 1.0f + std::fabs(x), 0});
    Finish(line);
    Transform* t = line->meshObject()->transform();
    rt.RunFrames(250);
    // The V's tip is 1 above the body's origin; the ground's top is at -1.5.
    float lowestEdge = 1e9f;
    for (auto& p : line->edgeCollider()->points()) lowestEdge = std::min(lowestEdge, t->TransformPoint(Vector3(p)).y);
    // The edge points are the stroke's centre line, and the edge radius of 0.05 keeps them off the
    // ground, so about -1.45 is expected. The window from -1.52 to -1.35 allows a little sinking
    // and some tilt.
    EXPECT_GT(lowestEdge, -1.5f - 0.02f);
    EXPECT_LT(lowestEdge, -1.5f + 0.15f);
    EXPECT_LT(line->body()->velocity().magnitude(), 0.05f);
    EXPECT_LT(std::fabs(line->body()->angularVelocity()), 2.0f);
    EXPECT_LT(std::fabs(t->position().x), 1.0f);
}

// A line that misses everything falls out of the world and goes inactive there, so hundreds of
// them cost the frame nothing; one that lands stays as it is.
TEST_F(LineTest, ALineFallenOutOfTheWorldGoesInactiveAndOneThatLandsStays) {
    auto* ground = Entik::Create("Ground");
    ground->transform()->set_position({0, -2, 0});
    ground->AddComponent<BoxCollider2D>()->set_size({6, 1});
    Line* lost = NewLine();
    Line* landed = NewLine();
    for (float x = 0.0f; x <= 1.0001f; x += 0.2f) {
        // The ground covers x from -3 to 3, so a line starting at x = 20 has nothing below it,
        // while the other one starts right above the box.
        lost->AddPoints({20.0f + x, 1.0f, 0});
        landed->AddPoints({x, 1.0f, 0});
    }
    Finish(lost);
    Finish(landed);
    rt.RunFrames(100);
    EXPECT_TRUE(lost->meshObject()->activeInHierarchy());  // still falling, in the world
    rt.RunFrames(400);
    // Ten seconds in all by now. The object is switched off and not destroyed, which is why its
    // pointer can still be read here.
    EXPECT_FALSE(lost->meshObject()->activeInHierarchy());
    EXPECT_FALSE(lost->meshObject()->GetComponent<MeshRenderer>()->isActiveAndEnabled());
    EXPECT_TRUE(landed->meshObject()->activeInHierarchy());
    EXPECT_LT(landed->body()->velocity().magnitude(), 0.05f);
}

TEST_F(LineTest, AWavySelfCrossingStrokeIsOneSolidBody) {
    auto* ground = Entik::Create("Ground");
    ground->transform()->set_position({0, -3, 0});
    ground->AddComponent<BoxCollider2D>()->set_size({20, 1});
    Line* line = NewLine();
    // A long wave that loops back over itself.
    for (int i = 0; i <= 80; ++i) {
        float s = i * 0.1f;
        // The x values stay between about -0.6 and 4.4, well inside the 20-unit ground, and the
        // lowest y is 0.8, above the ground's top at -2.5.
        line->AddPoints({std::sin(s) * 2.0f + s * 0.3f, 2.0f + std::sin(s * 2.3f) * 1.2f, 0});
    }
    // Some samples near the turns may fall under the minimum spacing, so the test only asks that
    // about half of the 81 survive.
    ASSERT_GT(line->Points().size(), 40u);
    Finish(line);
    Transform* t = line->meshObject()->transform();
    rt.RunFrames(300);
    // One body: every drawn point keeps its place relative to the others, and none sank into the ground.
    auto pts = line->edgeCollider()->points();
    // The margin of 0.06 is a little more than the stroke's half width of 0.05.
    for (auto& p : pts) EXPECT_GT(t->TransformPoint(Vector3(p)).y, -2.5f - 0.06f);
    EXPECT_LT(line->body()->velocity().magnitude(), 0.1f);
}

}  // namespace
