/*
 * Exercises ray queries, rigid body motion and collider shapes in a small simulated world. Each
 * test constructs a PhysicsRuntime before making its objects, since neither the object factories
 * nor the Physics functions are handed a runtime. Helpers build static boxes or boxes with a
 * Rigidbody, frames advance time in steps of kStep, and the checks read transforms, velocities or
 * ray hits. Most expected values follow from simple geometry or from the step length, so changing
 * kStep or a default size shifts the results. Ray queries are often made with no frame run first,
 * and they must already see the current colliders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"

using namespace engine;

namespace {

// Layers are indices, while queries take bit masks, so a layer is passed as 1 << kTouchable, here
// 1 << 8 = 256.
constexpr int kTouchable = 8;
constexpr int kOther = 9;
constexpr float kStep = 0.02f;

// The step is fixed at construction, before any frame can run, so 50 frames are one second of
// simulated time.
struct PhysicsRuntime {
    Runtime rt;
    PhysicsRuntime() { rt.SetFixedFrameTime(kStep); }
    void Frames(int n) { rt.RunFrames(n); }
};

// Without a Rigidbody the box is static: it can be hit and stood on, but it does not fall.
Entik* MakeBox(Vector3 at, Vector3 size, int layer = 0, const std::string& name = "Box") {
    Entik* e = Entik::Create(name);
    e->set_layer(layer);
    e->transform()->set_position(at);
    e->AddComponent<BoxCollider>()->set_size(size);
    return e;
}

// Adds a Rigidbody to a box on layer 0, which makes it fall unless gravity is switched off or it
// is made kinematic.
Entik* MakeBody(Vector3 at, Vector3 size = Vector3::one(), float mass = 1.0f) {
    Entik* e = MakeBox(at, size, 0, "Body");
    e->AddComponent<Rigidbody>()->set_mass(mass);
    return e;
}

Rigidbody* BodyOf(Entik* e) { return e->GetComponent<Rigidbody>(); }

// A flat square of two triangles in the plane z = 0, facing the camera (which looks along +z).
void MakeSurface(MeshCollider* mesh, float half) {
    // The triangles share the diagonal from vertex 0 to vertex 2 and wind the same way. For the
    // first, edge 0-2 crossed with edge 0-1 points along -z, towards the camera.
    mesh->SetMesh({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}}, {0, 2, 1, 0, 3, 2});
}

TEST(Physics3DTest, ARayHitsOnlyTheMaskedLayer) {
    PhysicsRuntime p;
    MakeBox({0, 0, 5}, Vector3::one(), 0, "Near");
    // One unit thick and centred at z = 10, so its front face is at 9.5, the distance expected
    // below.
    Entik* surface = MakeBox({0, 0, 10}, {10, 10, 1}, kTouchable, "Surface");
    MakeBox({0, 0, 2}, Vector3::one(), 2, "IgnoreRaycast");
    Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 400.0f, 1 << kTouchable));
    EXPECT_EQ(hit.collider->entik(), surface);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), surface->transform());

    // With the default mask the box on layer 2 is passed over, although its face at 1.5 is nearer
    // than the 4.5 of "Near".
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->entik()->name(), "Near");
    // A mask of 0 matches no layer. The failed cast must also clear the hit left by the call
    // above, so that a caller cannot read an old result.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 400.0f, 0));
    EXPECT_FALSE(hit);
    // The range ends at 9.0, half a unit short of the surface at 9.5.
    EXPECT_FALSE(Physics::Raycast(ray, 9.0f, 1 << kTouchable));
    EXPECT_EQ(Physics::RaycastAll(ray, 400.0f, Physics::AllLayers).size(), 3u);
    // Results come nearest first: front faces at 1.5, 4.5 and 9.5. The full mask brings in the
    // layer that the default mask leaves out.
    auto all = Physics::RaycastAll(ray, 400.0f, Physics::AllLayers);
    EXPECT_EQ(all[0].collider->entik()->name(), "IgnoreRaycast");
    EXPECT_LT(all[1].distance, all[2].distance);
}

TEST(Physics3DTest, ATouchRayLandsOnAMeshSurface) {
    PhysicsRuntime p;
    Entik* surface = Entik::Create("DrawSurface");
    surface->set_layer(kTouchable);
    auto* mesh = surface->AddComponent<MeshCollider>();
    MakeSurface(mesh, 10.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2.5f, -1.0f, -10.0f}, {0, 0, 1}), hit, 400.0f, 1 << kTouchable));
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    // Only the size of the normal is checked, so either facing of the flat surface passes.
    EXPECT_NEAR(std::fabs(hit.normal.z), 1.0f, 1e-4f);
    EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
    // x = 12 lies outside the half width of 10, so the ray passes beside the mesh.
    EXPECT_FALSE(Physics::Raycast(Ray({12.0f, 0, -10}, {0, 0, 1}), hit, 400.0f, 1 << kTouchable));
    // Asks this one collider directly, so no layer mask is involved.
    EXPECT_TRUE(mesh->Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit, 400.0f));
}

TEST(Physics3DTest, ABodyLandsOnAStaticMesh) {
    PhysicsRuntime p;
    auto* floor = Entik::Create("Floor")->AddComponent<MeshCollider>();
    // Same index order as MakeSurface, but in the plane y = 0 it gives normals along +y, towards
    // the falling ball.
    floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Entik* ball = Entik::Create("Ball");
    ball->transform()->set_position({1, 3, 1});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    // Three seconds are ample: the 2.5 units down to contact take about 0.7 s. The ball then rests
    // with its centre one default radius, 0.5, above the mesh.
    p.Frames(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST(Physics3DTest, AMeshRefusesIndicesThatDoNotMakeTriangles) {
    PhysicsRuntime p;
    LogCapture log;
    auto* mesh = Entik::Create("Mesh")->AddComponent<MeshCollider>();
    MakeSurface(mesh, 1.0f);
    // Index 2 is out of range for two vertices. The next call fails for another reason: two
    // indices do not make a triangle.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}));
    EXPECT_EQ(log.Errors().size(), 2u);
    // A refused mesh leaves the earlier one in place, here the two triangles from MakeSurface.
    EXPECT_EQ(mesh->triangleCount(), 2);
}

TEST(Physics3DTest, ABoxFallsOntoAStaticBoxAndRests) {
    PhysicsRuntime p;
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    MakeBox({0, 0, 0}, {10, 1, 10});
    Entik* body = MakeBody({0, 3, 0});
    p.Frames(150);
    // The floor's top is at 0.5 and the body's half height is 0.5, so its centre settles at 1.0.
    EXPECT_NEAR(body->transform()->position().y, 1.0f, 0.03f);
    EXPECT_LT(BodyOf(body)->velocity().magnitude(), 0.05f);
}

TEST(Physics3DTest, ForceModesChangeTheVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // change of velocity after one step from a push of 5
    };
    // Impulse divides by mass: 5 / 2 = 2.5 and 5 / 10 = 0.5. VelocityChange ignores mass and gives
    // 5. Force acts over one step and divides by mass: 5 / 2 * 0.02 = 0.05. Acceleration acts over
    // one step without mass: 5 * 0.02 = 0.1.
    for (Case c : {Case{ForceMode::Impulse, 2.0f, 2.5f}, Case{ForceMode::Impulse, 10.0f, 0.5f},
                   Case{ForceMode::VelocityChange, 10.0f, 5.0f}, Case{ForceMode::Force, 2.0f, 5.0f / 2.0f * kStep},
                   Case{ForceMode::Acceleration, 10.0f, 5.0f * kStep}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsRuntime p;
        Entik* e = MakeBody({0, 0, 0}, Vector3::one(), c.mass);
        Rigidbody* body = BodyOf(e);
        // One step of gravity would add 9.81 * 0.02 = 0.196 downwards and swamp the smaller cases.
        body->set_useGravity(false);
        p.Frames(1);
        body->AddForce(Vector3::up() * 5.0f, c.mode);
        p.Frames(1);
        EXPECT_NEAR(body->velocity().y, c.expected, 1e-4f);
        EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);
    }
}

TEST(Physics3DTest, AKinematicBodyStaysPutAndMovesOnlyWhenTold) {
    PhysicsRuntime p;
    Entik* e = MakeBody({0, 5, 0});
    Rigidbody* body = BodyOf(e);
    body->set_isKinematic(true);
    p.Frames(20);
    // Compared exactly: a kinematic body must not drift at all, neither from gravity nor from
    // rounding.
    EXPECT_EQ(e->transform()->position(), (Vector3{0, 5, 0}));
    // The target is reached in the next step, so one frame is run before the position is read.
    body->MovePosition({1, 5, 0});
    p.Frames(1);
    EXPECT_NEAR(e->transform()->position().x, 1.0f, 1e-5f);
    body->set_isKinematic(false);
    // Dynamic again, the body falls about 1.2 in half a second, from 5 to about 3.8, which is
    // under the limit of 4.
    p.Frames(25);
    EXPECT_LT(e->transform()->position().y, 4.0f);
}

TEST(Physics3DTest, GravityCanChangeAndBodiesCanIgnoreIt) {
    PhysicsRuntime p;
    Entik* falls = MakeBody({0, 0, 0});
    Entik* floats = MakeBody({5, 0, 0});
    BodyOf(floats)->set_useGravity(false);
    // Set after both bodies exist, so the change has to reach bodies already made. One second at 1
    // unit per second squared gives the -1.0 checked below.
    Physics::set_gravity({0, -1, 0});
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -1, 0}));
    p.Frames(50);
    EXPECT_NEAR(BodyOf(falls)->velocity().y, -1.0f, 0.01f);
    EXPECT_EQ(floats->transform()->position(), (Vector3{5, 0, 0}));
}

TEST(Physics3DTest, DragMakesAPushedBodyCoastToRest) {
    PhysicsRuntime p;
    Entik* e = MakeBody({0, 0, 0});
    Rigidbody* body = BodyOf(e);
    body->set_useGravity(false);
    body->set_velocity({8, 0, 0});
    body->set_drag(5.0f);
    p.Frames(50);
    // Each step divides the velocity by 1 + 5 * 0.02 = 1.1, so 50 steps leave 8 / 1.1^50, about
    // 0.068. Multiplying by 1 - 0.1 instead would leave about 0.041, outside the tolerance, so
    // this check fixes the damping formula as well as the slowing down.
    EXPECT_NEAR(body->velocity().x, 8.0f * std::pow(1.0f / (1.0f + 5.0f * kStep), 50.0f), 1e-3f);
}

// A box 1 wide and 3 high tips over once its centre of mass passes the lower edge. With the centre
// 1.5 above the base that happens at atan(0.5 / 1.5), about 18 degrees, so a tilt of 25 topples
// it. Lowered by 1.3, the centre is 0.2 above the base and the limit is about 68 degrees, so the
// same tilt swings back.
TEST(Physics3DTest, CenterOfMassCanBeSetAndAllowsALowPivotToRightTheBody) {
    PhysicsRuntime p;
    MakeBox({0, -0.5f, 0}, {20, 1, 20});
    auto tilted = [](Vector3 at) {
        Entik* e = MakeBody(at, {1, 3, 1});
        e->transform()->set_rotation(Quaternion::Euler(0, 0, 25));
        return e;
    };
    // Tilted by 25 degrees, the box reaches about 1.57 below its centre, so a height of 1.7 starts
    // it just clear of the floor.
    Entik* low = tilted({-4, 1.7f, 0});
    BodyOf(low)->set_centerOfMass({0, -1.3f, 0});
    Entik* plain = tilted({4, 1.7f, 0});
    EXPECT_EQ(BodyOf(low)->centerOfMass(), (Vector3{0, -1.3f, 0}));
    EXPECT_EQ(BodyOf(plain)->centerOfMass(), Vector3::zero());
    p.Frames(200);
    // The cosine of the tilt: 1 is upright and 0 is lying on its side. The limits 0.99 and 0.2
    // stand for about 8 and 78 degrees.
    auto lean = [](Entik* e) { return Vector3::Dot(e->transform()->up(), Vector3::up()); };
    EXPECT_GT(lean(low), 0.99f);   // swung back upright about its low centre
    EXPECT_LT(lean(plain), 0.2f);  // toppled
}

TEST(Physics3DTest, ChildCollidersOfABodyAnswerRaysOnTheirOwnLayers) {
    PhysicsRuntime p;
    Entik* root = Entik::Create("Figure");
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->set_isKinematic(true);
    Entik* left = MakeBox({-2, 0, 0}, Vector3::one(), kTouchable, "Left");
    // The root is at the origin, so the child has the same position before and after parenting.
    left->transform()->SetParent(root->transform());
    Entik* right = MakeBox({2, 0, 0}, Vector3::one(), kOther, "Right");
    right->transform()->SetParent(root->transform());
    p.Frames(1);
    EXPECT_EQ(body->attachedColliderCount(), 2);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({-2, 0, -5}, {0, 0, 1}), hit, 100.0f, 1 << kTouchable));
    EXPECT_EQ(hit.collider->entik(), left);
    EXPECT_EQ(hit.rigidbody(), body);
    // For a collider that belongs to a body the hit reports the body's transform, not the
    // collider's own. The collider field still tells which part was struck.
    EXPECT_EQ(hit.transform(), root->transform());
    // The mask is matched against the layer of the struck child, so two parts of one body can
    // answer different queries.
    EXPECT_FALSE(Physics::Raycast(Ray({2, 0, -5}, {0, 0, 1}), hit, 100.0f, 1 << kTouchable));
    EXPECT_TRUE(Physics::Raycast(Ray({2, 0, -5}, {0, 0, 1}), hit, 100.0f, 1 << kOther));
    EXPECT_EQ(hit.collider->entik(), right);
}

TEST(Physics3DTest, DisabledCollidersAndTriggersFollowTheQuerySettings) {
    PhysicsRuntime p;
    Entik* wall = MakeBox({0, 0, 5}, Vector3::one());
    Ray ray({0, 0, 0}, {0, 0, 1});
    wall->GetComponent<BoxCollider>()->set_enabled(false);
    // No frame runs between the setter and the query: enabling, disabling and trigger changes must
    // show in the very next ray.
    EXPECT_FALSE(Physics::Raycast(ray));
    wall->GetComponent<BoxCollider>()->set_enabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));

    wall->GetComponent<BoxCollider>()->set_isTrigger(true);
    // Triggers are hit by default. The argument of a single query overrides the global setting
    // both ways: Ignore skips them while the setting is on, and Collide finds them after it is
    // turned off.
    EXPECT_TRUE(Physics::Raycast(ray));
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    Physics::set_queriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::Raycast(ray, 100.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
}

TEST(Physics3DTest, ShapesFollowScaleAndTransformsMovedByCode) {
    PhysicsRuntime p;
    Entik* ball = Entik::Create("Ball");
    ball->transform()->set_position({0, 0, 10});
    ball->AddComponent<SphereCollider>();
    ball->transform()->set_localScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Scale 2 doubles the default radius of 0.5, so the near side is at 10 - 1 = 9. After the move
    // to 20 it is at 19, again with no frame run between.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ball->transform()->set_position({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);

    Entik* body = MakeBody({0, 10, 0});
    p.Frames(5);
    // Moves a body that is already being simulated. The next step must start from the new place
    // instead of writing the old one back, while the fall goes on.
    body->transform()->set_position({30, 10, 0});
    p.Frames(1);
    EXPECT_NEAR(BodyOf(body)->position().x, 30.0f, 1e-4f);
    EXPECT_LT(BodyOf(body)->position().y, 10.0f);
}

TEST(Physics3DTest, FrozenAxesDoNotMove) {
    PhysicsRuntime p;
    Entik* e = MakeBody({0, 0, 0});
    Rigidbody* body = BodyOf(e);
    body->set_constraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // Both x and z are pushed, so the frozen axis is tested against a real velocity. In 10 frames
    // z moves about 3 * 0.2 = 0.6, over the 0.5 checked, while x must stay exactly 0.
    body->AddForce({5, 0, 3}, ForceMode::VelocityChange);
    body->AddTorque({0, 0, 10}, ForceMode::VelocityChange);
    p.Frames(10);
    EXPECT_EQ(e->transform()->position().x, 0.0f);
    EXPECT_GT(e->transform()->position().z, 0.5f);
    EXPECT_LT(e->transform()->position().y, 0.0f);
    EXPECT_EQ(e->transform()->rotation(), Quaternion::identity());
}

TEST(Physics3DTest, AMeshOnABodyCollidesAsItsHullAndCapsulesStand) {
    PhysicsRuntime p;
    LogCapture log;
    MakeBox({0, -0.5f, 0}, {20, 1, 20});
    Entik* e = Entik::Create("Wedge");
    e->transform()->set_position({0, 3, 0});
    auto* mesh = e->AddComponent<MeshCollider>();
    // A pyramid with its origin in the base and its tip at y = 1: four sides, then two triangles
    // for the base. Resting on the floor at y = 0 it therefore ends with its position at about 0.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}},
                  {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2});
    e->AddComponent<Rigidbody>();
    Entik* capsule = Entik::Create("Capsule");
    capsule->transform()->set_position({5, 2, 0});
    capsule->AddComponent<CapsuleCollider>();
    // Rotation is frozen so that the capsule cannot tip over. Upright, its centre rests 1.0 above
    // the floor.
    capsule->AddComponent<Rigidbody>()->set_freezeRotation(true);
    p.Frames(150);
    EXPECT_NEAR(e->transform()->position().y, 0.0f, 0.05f);
    EXPECT_NEAR(capsule->transform()->position().y, 1.0f, 0.05f);
    // A mesh on a moving body is replaced by its convex hull, and the log has to say so. This
    // wedge is already convex, so its resting height is unaffected.
    EXPECT_TRUE(log.Contains("MeshCollider on 'Wedge': a body needs a convex shape"));
}

}  // namespace
