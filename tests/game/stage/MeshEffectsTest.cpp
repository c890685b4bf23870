/*
 * Checks three effects that build or rewrite meshes at run time: one flies vertices to a target
 * and puts the shape back, one stretches a mesh between movable planes, and one builds a fan of
 * triangles. The genie effect needs Setup before Play and advances with the frames; slicing needs
 * Init before Slice, because Init makes the copy that Slice changes. Most tests read the vertices
 * directly, while the last one follows a changed mesh through to rendered pixels and a raycast.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Entik.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/stage/GenieEffect.h"
#include "game/stage/MeshSlice.h"
#include "game/stage/Sector.h"
#include "game/stage/Vector3Extensions.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using App::Core::GenieEffect;
using MeshSlices::MeshSlice;
using Sectors::Sector;

namespace {

// With no triangles given the mesh keeps only its vertices, which is enough for the genie tests.
// Ownership is shared, so a test can hold on to a mesh while a component uses it too.
std::shared_ptr<Mesh> MeshOf(std::vector<Vector3> vertices, std::vector<int> triangles = {}) {
    auto m = std::make_shared<Mesh>();
    m->set_vertices(std::move(vertices));
    if (!triangles.empty()) m->set_triangles(std::move(triangles));
    return m;
}

// The counters are raised by lambdas that capture the fixture, and each test decides in Setup
// which of them are connected.
class GenieEffectTest : public ::testing::Test {
protected:
    GenieEffectTest() {
        rt.SetFixedFrameTime(0.02f);
        genie = Entik::Create("Crate")->AddComponent<GenieEffect>();
    }
    Runtime rt;
    GenieEffect* genie;
    int firstReached = 0;
    int finished = 0;
};

// Speed depends on a vertex's distance from the target compared with the others: the nearest gets
// 70, the farthest 35. In a 0.02 s frame that makes 1.4 and 0.7 units.
TEST_F(GenieEffectTest, NearVerticesFlyAtSeventyFarOnesAtThirtyFiveAndTheRestShapeComesBack) {
    // Distances 1 and 3 from the target.
    auto mesh = MeshOf({{1, 0, 0}, {0, 3, 0}});
    genie->Setup(mesh, [&] { ++firstReached; }, [&] { ++finished; });
    genie->Play({0, 0, 0});
    EXPECT_FLOAT_EQ(genie->vertexControls()[0].Speed, 70.0f);
    EXPECT_FLOAT_EQ(genie->vertexControls()[1].Speed, 35.0f);
    // A unit vector from the vertex at (0, 3, 0) to the target.
    EXPECT_EQ(genie->vertexControls()[1].Direction, Vector3(0, -1, 0));

    rt.Frame();  // the near vertex passes the target in one 0.02 s frame (1.4 units)
    EXPECT_EQ(firstReached, 1);
    // A full step would end at x = -0.4, so a vertex that passes the target is put exactly on it.
    EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0));
    EXPECT_NEAR(mesh->vertices()[1].y, 3.0f - 0.7f, 1e-5f);
    EXPECT_TRUE(genie->vertexControls()[0].Finish);
    EXPECT_EQ(genie->vertexControls()[0].Direction, Vector3::zero());

    rt.RunFrames(3);  // far vertex at 3 - 4 × 0.7 = 0.2: still on its way
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(mesh->vertices()[1].y, 0.2f, 1e-4f);
    // From 0.2 a step of 0.7 goes past the target. This was the last vertex under way, so in the
    // same frame the play ends and the rest shape returns.
    rt.Frame();  // passes
    // Still one: the first callback marks the first arrival of a play, not each arrival.
    EXPECT_EQ(firstReached, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(genie->isPlaying());
    EXPECT_EQ(mesh->vertices()[0], Vector3(1, 0, 0));
    EXPECT_EQ(mesh->vertices()[1], Vector3(0, 3, 0));
    rt.RunFrames(5);
    EXPECT_EQ(finished, 1);
}

// Play from inside the finished callback only works if the effect has closed the old play before
// it calls back; otherwise its clean-up would wipe out the new one.
TEST_F(GenieEffectTest, PlayAgainAfterTheEndAndFromInsideTheFinishedCallback) {
    auto mesh = MeshOf({{1, 0, 0}, {2, 0, 0}});
    int plays = 0;
    genie->Setup(mesh, [&] { ++firstReached; }, [&] {
        ++finished;
        // The first end gives plays = 1 and starts again; the second gives 2 and stops. The later
        // play from outside makes it 3, so that one is not repeated either.
        if (++plays < 2) genie->Play({0, 0, 0});
    });
    genie->Play({0, 0, 0});
    rt.RunFrames(20);
    EXPECT_EQ(finished, 2);
    // Two plays, two first arrivals: the mark is cleared at each Play.
    EXPECT_EQ(firstReached, 2);
    EXPECT_FALSE(genie->isPlaying());
    genie->Play({0, 5, 0});
    EXPECT_TRUE(genie->isPlaying());
    // The vertices are about 5.1 and 5.4 units from this target, so the slower one needs 8 frames.
    rt.RunFrames(30);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(mesh->vertices()[1], Vector3(2, 0, 0));
}

TEST_F(GenieEffectTest, EquallyFarVerticesAllFlyAtTheTopSpeedAndOneOnTheTargetDoesNotHoldThePlayUp) {
    auto mesh = MeshOf({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}});
    genie->Setup(mesh, nullptr, [&] { ++finished; });
    genie->Play({0, 0, 0});
    // Nearest and farthest distance are the same here, so a speed blended between them would have
    // a range of zero to divide by. The top speed is the rule for this case.
    for (const auto& c : genie->vertexControls()) EXPECT_FLOAT_EQ(c.Speed, 70.0f);

    auto resting = MeshOf({{0, 0, 0}, {0, 2, 0}});
    // Setup replaces the mesh and callbacks of a play that has not run a frame yet. That play
    // never reports its end, which is why finished is 1 below and not 2.
    genie->Setup(resting, [&] { ++firstReached; }, [&] { ++finished; });
    genie->Play({0, 0, 0});
    // A vertex already on the target has no direction to fly in, so it counts as arrived from the
    // start, and the first-arrival callback still comes once.
    EXPECT_TRUE(genie->vertexControls()[0].Finish);
    rt.RunFrames(10);
    EXPECT_EQ(firstReached, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(genie->isPlaying());
}

TEST(MeshSliceMappingTest, SMapsEachRangeAndItsBoundaries) {
    // v0 and v1 are the planes' old places, v2 and v3 their new ones. Outside the planes a value
    // shifts with the nearer plane, and between them it is scaled: 0.5 in 0..1 mapped to 2..3
    // gives 2 + 0.5 × 1 = 2.5. When v0 equals v1 the scaling would divide by zero, so such a value
    // must take one of the outer branches: 0.5 + (4 - 0.5) = 4.
    struct Case { float value, v0, v1, v2, v3, expected; };
    const Case cases[] = {
        {-0.5f, 0, 1, 0, 3, -0.5f},  // below the low plane: moves with it (here: not at all)
        {0.0f, 0, 1, 0, 3, 0.0f},    // on the low plane
        {0.5f, 0, 1, 0, 3, 1.5f},    // between: stretched
        {1.0f, 0, 1, 0, 3, 3.0f},    // on the high plane
        {1.5f, 0, 1, 0, 3, 3.5f},    // above: moves with the high plane
        {-1.0f, 0, 1, 2, 3, 1.0f},   // low plane moved by 2
        {0.5f, 0, 1, 2, 3, 2.5f},
        {0.5f, 0.5f, 0.5f, 1, 4, 4.0f},   // v0 = v1: nothing lies between, the value is above
        {0.4f, 0.5f, 0.5f, 1, 4, 0.9f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MeshSlice::S(c.value, c.v0, c.v1, c.v2, c.v3), c.expected)
            << c.value << " in " << c.v0 << ".." << c.v1 << " -> " << c.v2 << ".." << c.v3;
}

TEST(Vector3ExtensionsTest, ReplacesComponentsAndLaysPlaneVectorsFlat) {
    using MeshSlices::Vector3Extensions;
    Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vector3Extensions::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Vector3Extensions::WithZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(Vector3Extensions::WithXY(v, 7, 8), Vector3(7, 8, 3));
    EXPECT_EQ(Vector3Extensions::WithYZ(v, 7, 8), Vector3(1, 7, 8));
    // The arguments follow the order in the name, z first and then x, so 7 lands in z and 8 in x.
    EXPECT_EQ(Vector3Extensions::WithZX(v, 7, 8), Vector3(8, 2, 7));
    // The plane's y becomes z, and the height is zero.
    EXPECT_EQ(Vector3Extensions::ToXZ({4, 5}), Vector3(4, 0, 5));
}

// The test mesh gives its six vertices different colours, tangents and texture coordinates, so an
// attribute lost or shuffled by the copy would show up.
class MeshSliceTest : public ::testing::Test {
protected:
    MeshSliceTest() {
        rt.SetFixedFrameTime(0.02f);
        plank = Entik::Create("Plank");
        plank->AddComponent<MeshFilter>();
        plank->AddComponent<MeshRenderer>();
        slice = plank->AddComponent<MeshSlice>();
        // A plank spanning -0.5 .. 1.5 in x with two sub-meshes.
        source = MeshOf({{-0.5f, 0, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {1.5f, 1, 0}});
        // Set before the triangles, so that sub-mesh 1 exists when it is filled.
        source->set_subMeshCount(2);
        source->SetTriangles({0, 3, 4, 0, 4, 1}, 0);
        source->SetTriangles({1, 4, 5, 1, 5, 2}, 1);
        source->set_uv({{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 1}, {1, 1}});
        source->set_colors({Color::red(), Color::green(), Color::blue(), Color::white(), Color::black(), Color::yellow()});
        source->set_tangents({{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, -1}});
        // Only assigned here. The tests call Init themselves, as the copy and the planes do not
        // exist before that.
        slice->originalMesh = source;
    }
    Runtime rt;
    Entik* plank;
    MeshSlice* slice;
    std::shared_ptr<Mesh> source;
};

TEST_F(MeshSliceTest, InitMakesAFreshCopyWithPlanesOnItsFacesTwice) {
    slice->Init();
    auto first = slice->instance;
    ASSERT_TRUE(first);
    EXPECT_NE(first, source);
    EXPECT_EQ(plank->GetComponent<MeshFilter>()->sharedMesh(), first);
    EXPECT_EQ(first->subMeshCount(), 2);
    EXPECT_EQ(first->GetTriangles(1), source->GetTriangles(1));
    EXPECT_EQ(first->uv(), source->uv());
    EXPECT_EQ(first->colors(), source->colors());
    EXPECT_EQ(first->tangents(), source->tangents());
    EXPECT_FLOAT_EQ(slice->x0, -0.5f);
    EXPECT_FLOAT_EQ(slice->x3, 1.5f);
    // The upper corner of the source's bounds.
    EXPECT_EQ(slice->v1(), Vector3(1.5f, 1, 0));
    slice->Slice();
    EXPECT_EQ(first->vertices(), source->vertices());  // unmoved planes change nothing

    // Moves a plane and changes the first copy, so that the second Init has something to undo.
    slice->x3 = 4.0f;
    slice->Slice();
    slice->Init();  // again: a new copy, planes back on the faces
    // The test still holds the first copy, so its address cannot be reused and the comparison is
    // meaningful.
    EXPECT_NE(slice->instance, first);
    EXPECT_FLOAT_EQ(slice->x3, 1.5f);
    EXPECT_EQ(slice->instance->vertices(), source->vertices());
    EXPECT_EQ(source->vertices()[2], Vector3(1.5f, 0, 0));  // the source is never touched
}

TEST_F(MeshSliceTest, StretchedMeshKeepsItsEndsAndItsBoundsFollow) {
    slice->Init();
    // Old planes at 0 and 1, new ones at 0 and 3. The vertex at -0.5 lies below and stays, 0.5 is
    // stretched to 1.5, and 1.5 lies above and shifts by 2 to 3.5.
    slice->x0 = 0.0f;
    slice->x1 = 1.0f;
    slice->x2 = 0.0f;
    slice->x3 = 3.0f;
    slice->interactable = true;
    rt.Frame();  // interactable: sliced every frame
    const auto& v = slice->instance->vertices();
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 1.5f);
    EXPECT_FLOAT_EQ(v[2].x, 3.5f);
    EXPECT_FLOAT_EQ(v[5].y, 1.0f);
    EXPECT_FLOAT_EQ(slice->instance->bounds().min().x, -0.5f);
    EXPECT_FLOAT_EQ(slice->instance->bounds().max().x, 3.5f);
}

TEST(SectorTest, DefaultFanAndChangeRebuildTheMeshAndTheCollider) {
    Runtime rt;
    auto* fan = Entik::Create("Fan");
    auto* filter = fan->AddComponent<MeshFilter>();
    auto* collider = fan->AddComponent<MeshCollider>();
    auto* sector = fan->AddComponent<Sector>();
    // Neither Change nor a frame was needed: adding the component already builds the default fan
    // and hands it to the filter.
    auto mesh = filter->sharedMesh();
    ASSERT_TRUE(mesh);
    // A centre and six rim points for five triangles. The rim runs from 10 to 170 degrees in steps
    // of 32, so vertex 3 is at 10 + 2 × 32 = 74 degrees.
    ASSERT_EQ(mesh->vertexCount(), 7);
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6}));
    EXPECT_EQ(mesh->vertices()[0], Vector3::zero());
    EXPECT_NEAR(mesh->vertices()[1].x, 10.0f * std::cos(10.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(mesh->vertices()[1].y, 10.0f * std::sin(10.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(mesh->vertices()[6].x, 10.0f * std::cos(170.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(mesh->vertices()[3].y, 10.0f * std::sin(74.0f * 0.017453292f), 1e-4f);
    EXPECT_EQ(mesh->uv()[0], Vector2(0.5f, 0.5f));
    // Texture coordinates map the unit circle into 0..1 around (0.5, 0.5), so they do not depend
    // on the radius.
    EXPECT_NEAR(mesh->uv()[1].x, std::cos(10.0f * 0.017453292f) * 0.5f + 0.5f, 1e-5f);
    EXPECT_EQ(collider->triangleCount(), 5);

    // Takes effect with the next Change. Two triangles over 90 degrees put the rim points at 0, 45
    // and 90.
    sector->triangleNum = 2;
    sector->Change(2.0f, 0.0f, 90.0f);
    auto changed = filter->sharedMesh();
    EXPECT_NE(changed, mesh);
    ASSERT_EQ(changed->vertexCount(), 4);
    EXPECT_NEAR(changed->vertices()[1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(changed->vertices()[2].x, 2.0f * std::cos(45.0f * 0.017453292f), 1e-5f);
    EXPECT_NEAR(changed->vertices()[3].y, 2.0f, 1e-5f);
    EXPECT_EQ(collider->triangleCount(), 2);
    // The collider was given no mesh by the test; the sector passes the new one on.
    EXPECT_EQ(collider->vertices(), changed->vertices());
}

// A mesh changed at run time shows its new shape in the next rendered frame and in a mesh
// collider that follows it.
TEST(MeshEffectsFollowTest, ASlicedPlankShowsAndCollidesWhereItNowReaches) {
    engine::testing::RenderTestScene scene(64, 64);
    scene.rt.SetFixedFrameTime(0.02f);
    auto* cam = scene.AddCamera({0, 0, -10}, true, Color::black());
    // Half the view height: 8 units over 64 pixels make 8 pixels per unit, with x = 0 at pixel 32.
    cam->set_orthographicSize(4.0f);
    // Each triangle is listed in both windings, so the quad faces the camera and the ray whichever
    // side counts as front.
    auto quad = MeshOf({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2});
    auto* renderer = scene.AddMesh("Plank", quad, {0, 0, 0}, engine::testing::RenderTestScene::Unlit(Color::white()));
    auto* slice = renderer->entik()->AddComponent<MeshSlice>();
    slice->originalMesh = quad;
    slice->Init();
    auto* collider = renderer->entik()->AddComponent<MeshCollider>();
    // Comes after Init, because Init creates the copy. The collider must hold that copy and not
    // the quad, which slicing leaves alone.
    collider->set_sharedMesh(slice->instance);

    scene.Render();
    // x = 2.5 world units is 52 px from the left edge: black before the stretch.
    EXPECT_TRUE(engine::testing::IsColor(scene.Pixel(52, 32), 0, 0, 0));
    RaycastHit hit;
    Ray probe({2.5f, 0, -5}, {0, 0, 1});
    EXPECT_FALSE(Physics::Raycast(probe, hit, 20.0f));

    slice->x3 = 3.0f;  // the right end moves from 0.5 to 3
    // The collider is not given its mesh again, so it has to notice the changed vertices by
    // itself.
    slice->Slice();
    scene.Render();
    EXPECT_TRUE(engine::testing::IsColor(scene.Pixel(52, 32), 255, 255, 255));
    // Pixel 40 is x = 1, inside the stretched part, which shows that the plank is filled and did
    // not just move its end.
    EXPECT_TRUE(engine::testing::IsColor(scene.Pixel(40, 32), 255, 255, 255));
    EXPECT_TRUE(Physics::Raycast(probe, hit, 20.0f));
}

}  // namespace
