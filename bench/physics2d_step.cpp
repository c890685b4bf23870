// Cost of one fixed step of the 2D physics bridge (sync from transforms, Box2D step, pose
// write-back, contact dispatch) against stepping a copy of the same Box2D world directly, in a
// stage-like scene: 6 balls, 40 drawn lines of 50 points (edge collider with radius 0.05, outline
// polygon collider, body of mass 10, as a finished line has), 20 static parts.
//
// The lines lie on ledges rather than in one heap: 40 lines falling into a single pile make
// Box2D 2.4 itself crawl (tens of thousands of shape contacts, and b2ContactManager::AddPair
// walks a body's whole contact list for every new pair), which would measure nothing about the
// bridge.
//
// Both worlds start identical and are stepped in turn, so every step of the bridge is timed
// against a raw step of the same scene at the same moment; the ratio is bridge / raw.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// The outline a finished line gives its polygon collider (strip of width 0.1, depth 0): per
// segment a forward run A_k, A_k+1, A_k+1, B_k+1, B_k+1, A_k and a backward run
// A_k+1, B_k+1, A_k+1, B_k+1, A_k+1, A_k.
std::vector<Vector2> StripOutline(const std::vector<Vector2>& p, float width) {
    size_t n = p.size();
    std::vector<Vector2> a(n), b(n), path;
    for (size_t j = 0; j < n; ++j) {
        Vector2 d = ((j > 0 ? p[j] - p[j - 1] : Vector2{}) + (j + 1 < n ? p[j + 1] - p[j] : Vector2{})).normalized();
        Vector2 h{-d.y * width * 0.5f, d.x * width * 0.5f};
        a[j] = p[j] - h;
        b[j] = p[j] + h;
    }
    for (size_t k = 0; k + 1 < n; ++k)
        for (Vector2 v : {a[k], a[k + 1], a[k + 1], b[k + 1], b[k + 1], a[k]}) path.push_back(v);
    for (size_t k = n - 1; k-- > 0;)
        for (Vector2 v : {a[k + 1], b[k + 1], a[k + 1], b[k + 1], a[k + 1], a[k]}) path.push_back(v);
    return path;
}

// A finished line: `count` points 0.12 apart, gently curved, with the colliders and the body
// a line gets when the finger lifts.
Entik* MakeLine(Vector2 at, int seed, int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        float s = 0.12f * static_cast<float>(i);
        points.push_back({s - 3.0f, 0.15f * std::sin(s * 1.3f + static_cast<float>(seed))});
    }
    Entik* e = Entik::Create("Mesh");
    e->transform()->set_position(Vector3(at));
    auto* edge = e->AddComponent<EdgeCollider2D>();
    edge->SetPoints(points);
    edge->set_edgeRadius(0.05f);
    e->AddComponent<PolygonCollider2D>()->SetPath(0, StripOutline(points, 0.1f));
    e->AddComponent<Rigidbody2D>()->set_mass(10.0f);
    return e;
}

// A stage late in a try: 20 static parts (floor, two walls, 17 ledges), the 40 lines drawn so
// far each dropped onto a ledge or the floor (two to a ledge, one above the other), and 6 balls
// falling onto them.
void BuildStage() {
    auto part = [](Vector2 at, Vector2 size, float degrees) {
        Entik* e = Entik::Create("Part");
        e->transform()->SetPositionAndRotation(Vector3(at), Quaternion::Euler(0, 0, degrees));
        e->AddComponent<BoxCollider2D>()->set_size(size);
    };
    auto line = [](Vector2 at, int seed) { MakeLine(at, seed, 50); };
    std::vector<Vector2> ledges;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column)
            if (ledges.size() < 17) ledges.push_back({-14.0f + 14.0f * static_cast<float>(column), -10.0f + 4.0f * static_cast<float>(row)});

    part({0, -14}, {44, 1}, 0);
    part({-22, 0}, {1, 30}, 0);
    part({22, 0}, {1, 30}, 0);
    for (size_t i = 0; i < ledges.size(); ++i) part(ledges[i], {7.0f, 0.5f}, i % 2 ? 4.0f : -4.0f);
    int seed = 0;
    for (Vector2 at : ledges)
        for (float above : {0.6f, 1.2f}) line(at + Vector2{0, above}, seed++);
    for (int i = 0; i < 40 - 2 * static_cast<int>(ledges.size()); ++i)
        line({-15.0f + 7.5f * static_cast<float>(i % 5), -13.0f + 0.6f * static_cast<float>(i / 5)}, seed++);
    for (int i = 0; i < 6; ++i) {
        Entik* ball = Entik::Create("Ball");
        ball->transform()->set_position({-14.0f + 14.0f * static_cast<float>(i % 3), 12.0f + 2.0f * static_cast<float>(i / 3), 0});
        ball->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        ball->AddComponent<Rigidbody2D>();
    }
}

// A Box2D world built by the same operations, in the same order, as the bridge built `source`
// (bodies as they were created, then each collider's shapes in the colliders' order), with no
// listener or filter. Box2D is deterministic, so both worlds then move identically.
std::unique_ptr<b2World> CopyWorld(b2World& source, const std::vector<Collider2D*>& colliders) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    std::vector<b2Body*> bodies;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());  // Box2D lists the newest first
    std::map<const b2Body*, b2Body*> twin;
    for (b2Body* b : bodies) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        twin[b] = copy->CreateBody(&def);
    }
    for (Collider2D* collider : colliders)
        for (b2Body* b : bodies) {
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(collider)) fixtures.push_back(f);
            for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
                b2FixtureDef fd;
                fd.shape = (*it)->GetShape();
                fd.friction = (*it)->GetFriction();
                fd.restitution = (*it)->GetRestitution();
                fd.density = (*it)->GetDensity();
                fd.isSensor = (*it)->IsSensor();
                fd.filter = (*it)->GetFilterData();
                twin[b]->CreateFixture(&fd);
            }
        }
    for (b2Body* b : bodies) {
        if (b->GetType() != b2_dynamicBody) continue;
        b2MassData mass;
        b->GetMassData(&mass);
        twin[b]->SetMassData(&mass);
    }
    return copy;
}

// Whether the two worlds still hold their bodies at the very same poses.
bool SamePoses(b2World& a, b2World& b) {
    for (b2Body *x = a.GetBodyList(), *y = b.GetBodyList(); x || y; x = x->GetNext(), y = y->GetNext()) {
        if (!x || !y) return false;
        if (x->GetPosition() != y->GetPosition() || x->GetAngle() != y->GetAngle()) return false;
    }
    return true;
}

void BridgeAgainstBox2D(benchmark::State& state) {
    Runtime rt;
    BuildStage();
    auto& world = rt.Module<Physics2DWorld>();
    world.SyncTransforms();  // every collider's shapes in the world
    std::vector<Collider2D*> colliders = Entik::FindObjectsOfType<Collider2D>();  // the order they joined in
    std::unique_ptr<b2World> raw = CopyWorld(world.native(), colliders);

    using Clock = std::chrono::steady_clock;
    Clock::duration bridge{}, direct{};
    int done = 0;
    for (auto _ : state) {
        auto stepBridge = [&] {
            auto t0 = Clock::now();
            world.Simulate(kStep);
            bridge += Clock::now() - t0;
        };
        auto stepDirect = [&] {
            auto t0 = Clock::now();
            raw->Step(kStep, world.velocityIterations, world.positionIterations);
            direct += Clock::now() - t0;
        };
        // Alternate who goes first, so neither always finds the caches warm.
        if (done % 2 == 0) {
            stepBridge();
            stepDirect();
        } else {
            stepDirect();
            stepBridge();
        }
        ++done;
    }
    double bridgeUs = std::chrono::duration<double, std::micro>(bridge).count() / done;
    double directUs = std::chrono::duration<double, std::micro>(direct).count() / done;
    state.counters["bridge_us"] = bridgeUs;
    state.counters["box2d_us"] = directUs;
    state.counters["ratio"] = bridgeUs / directUs;
    state.counters["bodies"] = world.bodyCount();
    state.counters["contacts"] = world.native().GetContactCount();
    // 1 when the bridged world and the plain one moved identically all along: the same work.
    state.counters["identical"] = SamePoses(world.native(), *raw) ? 1 : 0;
}

// The step right after a finger lifts pays for the new line: resolving its outline into convex
// pieces and creating its shapes.
void FirstStepOfAFinishedLine(benchmark::State& state) {
    Runtime rt;
    Entik* floor = Entik::Create("Floor");
    floor->transform()->set_position({0, -2, 0});
    floor->AddComponent<BoxCollider2D>()->set_size({200, 1});
    auto& world = rt.Module<Physics2DWorld>();
    world.Simulate(kStep);
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Entik* line = MakeLine({0, 0}, seed++, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        world.Simulate(kStep);
        state.PauseTiming();
        Object::DestroyImmediate(line);
        world.Simulate(kStep);
        state.ResumeTiming();
    }
}
BENCHMARK(FirstStepOfAFinishedLine)->Name("Physics2DStep/FirstStepOfAFinishedLine/points")->Arg(50)->Arg(500)
    ->Unit(benchmark::kMillisecond);

// The first 2 s (everything falls and lands) and 8 s (the pile settles, bodies fall asleep).
const bool registered = [] {
    for (int steps : {100, 400})
        benchmark::RegisterBenchmark(("Physics2DStep/BridgeVsBox2D/steps:" + std::to_string(steps)).c_str(),
                                     BridgeAgainstBox2D)
            ->Iterations(steps)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
