/*
 * Bakes a navigation mesh from colliders and checks the paths that agents plan across it. Order
 * matters: the colliders must exist before the bake, which happens in the surface's first frame,
 * and agents ask for a destination only after that. The mesh belongs to NavigationSystem, which
 * surfaces and agents share, and it stays in use until a later build succeeds. Agents from the
 * helper do not move, so a path can be examined from a fixed start; the walking test switches
 * movement on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"

using namespace engine;

namespace {

class NavigationTest : public ::testing::Test {
protected:
    // A fixed frame time makes the distance walked depend on the number of frames, not on the
    // speed of the machine.
    NavigationTest() { rt.SetFixedFrameTime(0.02f); }

    // The box is centred on its position, so its top is at y plus half the height: the island at 4
    // with height 0.2 ends at 4.1.
    Entik* Box(const char* name, Vector3 at, Vector3 size) {
        auto* e = Entik::Create(name);
        e->transform()->set_position(at);
        e->AddComponent<BoxCollider>()->set_size(size);
        return e;
    }
    // A 20 x 20 floor whose top is at y = 0.
    void Floor() { Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}); }
    NavMeshSurface* Bake() {
        auto* s = Entik::Create("Surface")->AddComponent<NavMeshSurface>();
        rt.Frame();  // Start bakes
        return s;
    }
    NavMeshAgent* Agent(Vector3 at) {
        auto* e = Entik::Create("Walker");
        e->transform()->set_position(at);
        auto* agent = e->AddComponent<NavMeshAgent>();
        // The walker only plans; its transform stays where the test put it until this is switched
        // on.
        agent->set_updatePosition(false);
        return agent;
    }
    // Does the segment a-b pass through the box (x0..x1, z0..z1) seen from above?
    static bool Crosses(Vector3 a, Vector3 b, float x0, float x1, float z0, float z1) {
        // Tests 101 points along the segment instead of solving for the intersection. A segment of
        // 10 units is sampled every 0.1, far finer than the 1 unit thickness of the wall. The
        // comparisons are strict, so running along an edge is not a crossing.
        for (int i = 0; i <= 100; ++i) {
            Vector3 p = Vector3::LerpUnclamped(a, b, i / 100.0f);
            if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return true;
        }
        return false;
    }
    Runtime rt;
};

TEST_F(NavigationTest, APathGoesRoundAWallAndEndsAtTheDestination) {
    Floor();
    Box("Wall", {0, 1, 0}, {1, 2, 12});  // a wall from z = -6 to 6 across the middle
    Bake();
    ASSERT_NE(NavigationSystem::Current().navMesh(), nullptr);
    EXPECT_GT(NavigationSystem::Current().navMesh()->PolygonCount(), 0);

    auto* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The path is complete when SetDestination returns, so the test reads it without running a
    // frame.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const auto& corners = agent->path().corners;
    ASSERT_GE(corners.size(), 3u);  // straight through is impossible
    EXPECT_NEAR(corners.front().x, -5, 0.2f);
    EXPECT_NEAR(corners.back().x, 5, 0.2f);
    EXPECT_NEAR(corners.back().z, 0, 0.2f);
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        EXPECT_FALSE(Crosses(corners[i], corners[i + 1], -0.5f, 0.5f, -6, 6)) << "segment " << i << " crosses the wall";
    // The straight line is 10 long. Round one end of the wall it is at least 7.5 to the corner, 1
    // along the end and 7.5 back, about 16.
    EXPECT_GT(agent->remainingDistance(), 10.0f);
}

TEST_F(NavigationTest, AnUnreachablePointGivesAPartialPath) {
    Floor();
    Box("Island", {0, 4, 8}, {3, 0.2f, 3});  // a platform in the air, top at y = 4.1
    Bake();
    auto* agent = Agent({0, 0, -5});
    agent->SetDestination({0, 4.1f, 8});
    // Only a complete path is ruled out, so this check accepts a partial path as well as none.
    EXPECT_NE(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    auto* walkable = Agent({0, 0, -5});
    walkable->SetDestination({3, 0, 3});
    EXPECT_EQ(walkable->pathStatus(), NavMeshPathStatus::PathComplete);
    // Nowhere near the mesh at all: no path.
    EXPECT_FALSE(walkable->SetDestination({0, 50, 0}));
    // The failed request also drops the good path planned just before, so the agent does not go on
    // with an outdated one.
    EXPECT_EQ(walkable->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(walkable->hasPath());
}

TEST_F(NavigationTest, ARampLeadsUpToAPlatform) {
    Floor();
    Box("Platform", {0, 0.75f, 6}, {6, 1.5f, 4});  // top at y = 1.5, from z = 4 to 8
    // A ramp from (z = 0, y = 0) up to the platform's edge (z = 4, y = 1.5), 3 wide.
    auto* ramp = Entik::Create("Ramp");
    // Both triangles are wound so that the cross product of their first two edges points up: for
    // 0, 2, 3 the edges (0, 1.5, 4) and (3, 1.5, 4) give (0, 12, -4.5). The slope is 1.5 over 4,
    // about 21 degrees.
    ramp->AddComponent<MeshCollider>()->SetMesh({{-1.5f, 0, 0}, {1.5f, 0, 0}, {-1.5f, 1.5f, 4}, {1.5f, 1.5f, 4}},
                                                 {0, 2, 3, 0, 3, 1});
    Bake();
    auto* agent = Agent({0, 0, -4});
    agent->SetDestination({0, 1.5f, 7});
    ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->path().corners.back().y, 1.5f, 0.25f);
    // The platform is 6 wide but the ramp only 3, so a corner beyond 1.6 would mean a climb beside
    // the ramp.
    for (const Vector3& c : agent->path().corners) EXPECT_LT(std::abs(c.x), 1.6f) << "the way up is the ramp";
}

TEST_F(NavigationTest, RebuildingAfterTheGeometryChangesChangesThePath) {
    Floor();
    auto* surface = Bake();
    auto* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    ASSERT_EQ(agent->path().corners.size(), 2u);  // open floor: straight

    Box("Wall", {0, 1, 0}, {1, 2, 12});
    int builds = NavigationSystem::Current().buildCount();
    // The surface gathers the colliders again, now with the wall, and the new mesh is in place
    // when the call returns.
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(NavigationSystem::Current().buildCount(), builds + 1);
    // The destination is set again so that the path is planned on the new mesh.
    agent->SetDestination({5, 0, 0});
    EXPECT_GE(agent->path().corners.size(), 3u);
}

TEST_F(NavigationTest, BodiesTriggersAndBadInputDoNotMakeTheMeshAndAFailedBuildKeepsTheOld) {
    Floor();
    auto* crate = Box("Crate", {0, 1, 0}, {2, 2, 2});
    crate->AddComponent<Rigidbody>();  // moves: not part of the mesh
    auto* trigger = Box("Zone", {3, 1, 0}, {2, 2, 2});
    trigger->GetComponent<BoxCollider>()->set_isTrigger(true);
    std::vector<Vector3> v;
    std::vector<int> idx;
    NavMeshSurface::CollectGeometry(~0, v, idx);
    // A box is 6 faces of 2 triangles with 3 indices each, 36 in all, so the crate and the zone
    // added nothing.
    EXPECT_EQ(idx.size(), 36u);  // the floor alone

    Bake();
    const NavMesh* before = NavigationSystem::Current().navMesh();
    ASSERT_NE(before, nullptr);
    LogCapture log;
    // Three inputs that cannot be built: no geometry, an index of 5 with only 2 vertices, and a
    // sound triangle whose last setting is 0. Each is refused with one log line.
    EXPECT_FALSE(NavigationSystem::Current().Build({}, {}, {}));
    EXPECT_FALSE(NavigationSystem::Current().Build({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5}, {}));
    EXPECT_FALSE(NavigationSystem::Current().Build({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {0.3f, 1.8f, 0.35f, 45, 0.0f}));
    EXPECT_EQ(log.Lines().size(), 3u);
    // The same pointer as before shows that the old mesh was kept, not rebuilt.
    EXPECT_EQ(NavigationSystem::Current().navMesh(), before);
}

TEST_F(NavigationTest, ADisabledAgentRefusesADestinationAndAnEnabledOneWalksItsPath) {
    Floor();
    Bake();
    auto* agent = Agent({-4, 0, 0});
    agent->set_enabled(false);
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({4, 0, 0}));
    EXPECT_EQ(log.Lines().size(), 1u);

    agent->set_enabled(true);
    agent->set_updatePosition(true);
    agent->set_speed(4.0f);
    agent->set_stoppingDistance(1.0f);
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    rt.RunFrames(25);  // 0.5 s at 4 units/s
    // Half a second at this speed covers 2 units, from x = -4 to -2.
    EXPECT_NEAR(agent->transform()->position().x, -2.0f, 0.1f);
    // 200 frames are 4 s, enough for 16 units, while only 5 remain to the stopping point at x = 3.
    rt.RunFrames(200);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.1f);  // stopped short by the stopping distance
    // Disabled: it stands still and keeps the path it planned.
    agent->SetDestination({-4, 0, 0});
    // No frame runs between planning and disabling, so the walker has not yet started back.
    agent->set_enabled(false);
    Vector3 at = agent->transform()->position();
    rt.RunFrames(20);
    // Compared exactly, because a disabled agent must not touch the transform at all.
    EXPECT_EQ(agent->transform()->position(), at);
    EXPECT_TRUE(agent->hasPath());
}

}  // namespace
