// Costs of the engine core: copying a prefab-sized tree and a frame of many idle components.
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Entik.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"

namespace {

// The empty Update leaves only the engine's own cost of visiting and calling a component.
class Idle : public engine::Component {
    VORRO_COMPONENT(Idle)
public:
    void Update() override {}
};

// Mixes plain numbers, a vector, a heap-allocated list and a reference to another entik, so a copy
// has different kinds of field to carry over.
class Tuned : public engine::Component {
    VORRO_COMPONENT(Tuned)
public:
    float speed = 1.0f;
    int count = 3;
    engine::Vector3 offset{1, 2, 3};
    std::vector<float> curve{0, 0.5f, 1};
    engine::Ref<engine::Entik> partner;
    void Reflect(engine::Reflector& r) override {
        r("speed", speed);
        r("count", count);
        r("offset", offset);
        r("curve", curve);
        r("partner", partner);
    }
};

// A 50-entik tree: a root with 7 branches of 7 leaves, two components on every entik.
std::unique_ptr<engine::Entik> MakePrefab() {
    // The root is detached and owned by the returned pointer, so the caller must keep it alive
    // while copies are made.
    auto root = engine::Entik::CreateDetached("Root");
    auto* first = root.get();
    for (int b = 0; b < 7; ++b) {
        auto* branch = engine::Entik::Create("Branch", root->transform());
        for (int l = 0; l < 7; ++l) engine::Entik::Create("Leaf", branch->transform());
    }
    first->VisitHierarchy([&](engine::Entik* e) {
        // Every partner points at the root of the same tree, so references within the tree are
        // part of the work.
        e->AddComponent<Tuned>()->partner = first;
        e->AddComponent<Idle>();
    });
    return root;
}

void BM_Instantiate50EntikPrefab(benchmark::State& state) {
    engine::Runtime rt;
    engine::ComponentRegistry::Get().Register<Idle>();
    engine::ComponentRegistry::Get().Register<Tuned>();
    auto prefab = MakePrefab();
    for (auto _ : state) {
        engine::Entik* copy = engine::Instantiate(prefab.get());
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is kept out of the timing, and doing it each round stops the scene
        // from growing.
        state.PauseTiming();
        engine::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Instantiate50EntikPrefab);

void BM_FrameOf10000IdleComponents(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    for (int i = 0; i < 1000; ++i) {
        auto* e = engine::Entik::Create("e");
        for (int c = 0; c < 10; ++c) e->AddComponent<Idle>();
    }
    // One frame is run before the loop so that first-frame work is not timed.
    rt.Frame();  // Start them all
    for (auto _ : state) rt.Frame();
    // 1000 entiks with 10 components each make 10000 updates per frame, so the rate is per
    // component.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000IdleComponents);

}  // namespace
