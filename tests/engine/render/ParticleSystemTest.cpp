/*
 * Runs particle systems and checks their counts, play state, motion, emission shapes and drawing.
 * Most cases take a stopped system from one helper and set just the fields they need before
 * calling Play or Emit. Time passes in Runtime frames of fixed length or through Simulate, so
 * expected counts follow from frame length, rate and lifetime. Emit adds particles at once,
 * without Play and without a frame.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Returns a stopped, empty system whose cycle lasts one second. With a rate of 0, particles come
// only from bursts or Emit until a case sets a rate; a case that needs them to last must also
// raise the half-second lifetime.
ParticleSystem* MakeSystem(Runtime&, const char* name = "Particles") {
    auto* e = Entik::Create(name);
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);  // it started on its own when added
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2.0f;
    return ps;
}

TEST(ParticleSystemTest, BurstEmitsAtItsTimeAndParticlesDieAfterTheirLifetime) {
    Runtime rt;
    rt.SetFixedFrameTime(0.1f);
    ParticleSystem* ps = MakeSystem(rt);
    ps->bursts = {{0.0f, 12, 1, 0.01f}, {0.25f, 5, 1, 0.01f}};
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    rt.Frame();  // t = 0.1: the first burst
    EXPECT_EQ(ps->particleCount(), 12);
    // The burst at 0.25 falls inside the third frame, giving 12 + 5.
    rt.RunFrames(2);  // t = 0.3: the second
    EXPECT_EQ(ps->particleCount(), 17);
    // The second burst lives until at least 0.25 + 0.5 = 0.75, so its five are still there at 0.7.
    rt.RunFrames(4);  // t = 0.7: the first twelve are gone
    EXPECT_EQ(ps->particleCount(), 5);
    rt.RunFrames(6);  // t = 1.3: emission over, all gone
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystemTest, RateEmitsPerSecondAndLoopingKeepsGoing) {
    Runtime rt;
    rt.SetFixedFrameTime(0.05f);
    ParticleSystem* ps = MakeSystem(rt);
    ps->looping = true;
    ps->rateOverTime = 40.0f;
    // Longer than the two seconds run here, so nothing dies and the count equals the total
    // emitted: 40 per second x 0.05 is 2 a frame, or 40 after 20 frames. The tolerance of 1 allows
    // for rounding in the summed time.
    ps->startLifetime = 10.0f;
    ps->Play();
    rt.RunFrames(20);  // one second
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    rt.RunFrames(20);  // past the one-second cycle: still emitting
    EXPECT_NEAR(ps->particleCount(), 80, 1);
    EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystemTest, MaxParticlesCapsTheCount) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->maxParticles = 7;
    // The 13 particles over the limit are dropped, not held back for later.
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, StopEndsEmissionAndCanClear) {
    Runtime rt;
    rt.SetFixedFrameTime(0.1f);
    ParticleSystem* ps = MakeSystem(rt);
    ps->looping = true;
    ps->rateOverTime = 100.0f;
    ps->startLifetime = 5.0f;
    ps->Play();
    rt.Frame();
    int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // isPlaying() tells of emission, but isStopped() also needs the last particle gone, so both
    // are false here.
    EXPECT_FALSE(ps->isStopped());  // particles still alive
    rt.Frame();
    // Equal counts show that nothing new was emitted; with a lifetime of 5 seconds nothing has
    // died either.
    EXPECT_EQ(ps->particleCount(), alive);
    ps->Play();
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystemTest, PlayAndStopReachChildSystems) {
    Runtime rt;
    ParticleSystem* parent = MakeSystem(rt, "Parent");
    // Added directly rather than through MakeSystem, so it keeps the defaults and starts by
    // itself.
    auto* child = Entik::Create("Child", parent->transform())->AddComponent<ParticleSystem>();
    EXPECT_TRUE(child->isPlaying());  // played on awake
    child->Stop();
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false stops the parent alone.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    // The parent is already stopped, but the call must still reach the child; returning early for
    // a stopped system would break this.
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST(ParticleSystemTest, WorldParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
    Runtime rt;
    rt.SetFixedFrameTime(0.1f);
    ParticleSystem* world = MakeSystem(rt, "World");
    ParticleSystem* local = MakeSystem(rt, "Local");
    for (auto* ps : {world, local}) {
        // With no speed and no shape, the particle starts at the emitter's origin and stays there,
        // so only the simulation space can move it.
        ps->startSpeed = 0.0f;
        ps->startLifetime = 10.0f;
        ps->shapeType = ParticleSystemShapeType::None;
    }
    // Set before Emit, while the other system relies on local space being the default.
    world->simulationSpace = ParticleSystemSimulationSpace::World;
    world->Emit(1);
    local->Emit(1);
    world->transform()->set_position({5, 0, 0});
    local->transform()->set_position({5, 0, 0});
    EXPECT_NEAR(world->bounds().min().x, 0.0f, 1e-4f);  // the particle stayed at the origin
    EXPECT_NEAR(local->bounds().min().x, 5.0f, 1e-4f);  // the particle moved with the emitter
}

TEST(ParticleSystemTest, GravityPullsParticlesDown) {
    Runtime rt;
    rt.SetFixedFrameTime(0.1f);
    ParticleSystem* ps = MakeSystem(rt);
    ps->startSpeed = 0.0f;
    ps->startLifetime = 10.0f;
    ps->gravityModifier = 1.0f;
    ps->shapeType = ParticleSystemShapeType::None;
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Velocity grows evenly, so 0.5 seconds gives -4.905 however Simulate divides the time. The
    // distance fallen does depend on the steps, hence only its sign is checked below.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_LT(ps->particles()[0].position.y, 0.0f);
}

TEST(ParticleSystemTest, ConeEmitsWithinItsAngleAndSphereOutward) {
    Runtime rt;
    ParticleSystem* cone = MakeSystem(rt, "Cone");
    cone->shapeType = ParticleSystemShapeType::Cone;
    cone->shapeAngle = 20.0f;
    cone->Emit(200);
    // The cone opens along the emitter's +z. The start speed of 2 from MakeSystem matters here,
    // since a zero velocity has no angle to measure.
    for (const auto& p : cone->particles())
        EXPECT_LE(Vector3::Angle(p.velocity, {0, 0, 1}), 20.0f + 0.01f);
    ParticleSystem* sphere = MakeSystem(rt, "Sphere");
    sphere->shapeType = ParticleSystemShapeType::Sphere;
    sphere->shapeRadius = 2.0f;
    sphere->Emit(200);
    for (const auto& p : sphere->particles()) {
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
        // Position and velocity must not point opposite ways. The small negative margin admits a
        // particle at the very centre, where the product is 0.
        EXPECT_GT(Vector3::Dot(p.position, p.velocity), -1e-5f);
    }
}

TEST(ParticleSystemTest, ParticlesAreDrawnWhereTheyAre) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, true);
    auto* e = Entik::Create("Sparks");
    e->transform()->set_position({2.5f, 0, 0});
    auto* ps = e->AddComponent<ParticleSystem>();
    // The component began playing when added; stopping it leaves the single emitted particle as
    // the only one drawn.
    ps->Stop();
    ps->startSpeed = 0.0f;
    ps->startSize = 2.0f;
    ps->shapeType = ParticleSystemShapeType::None;
    auto m = std::make_shared<Material>("Particles/Additive");
    m->set_mainTexture(Texture2D::Solid(Color::white()));
    m->set_color(Color::red());
    ps->set_sharedMaterial(m);
    // Emitted after the emitter was placed, so the particle is at x = 2.5 in either simulation
    // space.
    ps->Emit(1);
    scene.Render();
    // Orthographic half-height 5 on 100 pixels: 10 pixels per unit, so x = 50 + 25.
    EXPECT_TRUE(IsColor(scene.Pixel(75, 50), 255, 0, 0));
    // A size of 2 units covers 20 pixels, about x = 65 to 85, so the centre of the screen keeps
    // the black background. That black also lets the additive red come out as exactly 255, 0, 0.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 0, 0, 0));
}

}  // namespace
