// Cost of one fixed step of a stage with 20 moving parts (10 platforms on paths, 5 spinners,
// 5 blocks pushed along routes) and 6 balls riding and bumping them, against the same world
// with the same parts standing still as plain static colliders. Each iteration builds both
// worlds and steps them in turn, so the ratio compares them in the same run: movers / still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/MoveRigidbodyAlongPositionsController.h"
#include "game/stage/RotationController.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 30;
constexpr int kTimedSteps = 200;

Entik* Part(Vector3 at, Vector2 size) {
    Entik* e = Entik::Create("Part");
    e->transform()->set_position(at);
    e->AddComponent<BoxCollider2D>()->set_size(size);
    return e;
}

Rigidbody2D* Kinematic(Entik* e) {
    auto* body = e->AddComponent<Rigidbody2D>();
    body->set_bodyType(RigidbodyType2D::Kinematic);
    return body;
}

// The stage: a floor, 20 parts and 6 balls; with `moving` the parts get their bodies and movers.
void BuildStage(bool moving) {
    Part({0, -8, 0}, {40, 1});
    for (int i = 0; i < 10; ++i) {
        const Vector3 at{-13.5f + 3.0f * static_cast<float>(i), -4.0f + 1.5f * static_cast<float>(i % 2), 0};
        Entik* platform = Part(at, {2.0f, 0.3f});
        if (!moving) continue;
        Kinematic(platform);
        auto* mover = platform->AddComponent<App::Core::MoveAlongPositionsController>();
        mover->_UseRigidbody = true;
        mover->Speed = 1.5f;
        mover->_LoopMode = App::Core::MoveAlongPositionsController::kLoopMode::Reverse;
        mover->SetPositions({at, at + Vector3{0, 2.5f, 0}});
        mover->Play();
    }
    for (int i = 0; i < 5; ++i) {
        Entik* bar = Part({-12.0f + 6.0f * static_cast<float>(i), 2.0f, 0}, {2.4f, 0.25f});
        if (!moving) continue;
        Kinematic(bar);
        auto* spinner = bar->AddComponent<App::Core::RotationController>();
        spinner->SpeedZ = 90.0f;
        spinner->Play();
    }
    for (int i = 0; i < 5; ++i) {
        const Vector3 at{-12.0f + 6.0f * static_cast<float>(i), 6.0f, 0};
        Entik* block = Part(at, {0.6f, 0.6f});
        if (!moving) continue;
        auto* body = block->AddComponent<Rigidbody2D>();
        body->set_gravityScale(0.0f);
        body->set_freezeRotation(true);
        body->set_mass(4.0f);
        auto* pusher = block->AddComponent<App::Core::MoveRigidbodyAlongPositionsController>();
        pusher->SetPositions({at, at + Vector3{3, 0, 0}, at + Vector3{3, -2, 0}}, true, false, 0);
        pusher->Play();
    }
    for (int i = 0; i < 6; ++i) {
        Entik* ball = Entik::Create("Ball");
        ball->transform()->set_position({-13.5f + 6.0f * static_cast<float>(i), -2.5f, 0});
        ball->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        ball->AddComponent<Rigidbody2D>()->set_angularDrag(0.2f);
    }
}

// Microseconds per fixed step (the whole frame: movers' FixedUpdate, the physics step, the
// pose write-back), over kTimedSteps steps after a short settling.
double StepCost(bool moving) {
    Runtime rt;
    rt.SetFixedFrameTime(kStep);
    BuildStage(moving);
    rt.RunFrames(kWarmSteps);
    const auto start = std::chrono::steady_clock::now();
    rt.RunFrames(kTimedSteps);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / kTimedSteps;
}

void StageWith20Movers(benchmark::State& state) {
    double moversUs = 0, stillUs = 0;
    int runs = 0;
    for (auto _ : state) {
        moversUs += StepCost(true);
        stillUs += StepCost(false);
        ++runs;
    }
    state.counters["movers_us"] = moversUs / runs;
    state.counters["still_us"] = stillUs / runs;
    state.counters["ratio"] = moversUs / stillUs;
}

}  // namespace

BENCHMARK(StageWith20Movers)->Name("StageMovers/FixedStep/20movers_6balls")->Unit(benchmark::kMillisecond);
