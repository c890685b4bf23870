// Drawing a long stroke point by point (the mesh is rebuilt on every point) and finishing it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/stage/Line.h"
#include "game/stage/StageComponents.h"

namespace {

using App::Vorro::Line;

struct LineBench {
    LineBench() {
        auto& registry = engine::ComponentRegistry::Get();
        engine::RegisterPhysics2DComponents(registry);
        engine::RegisterPhysics2DAssets();
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssets();
        App::Vorro::RegisterStageComponents(registry);
        engine::InitAssets(VORRO_ASSET_DIR);
        prefab = engine::Resources::LoadPrefab("Line");
    }
    Line* NewLine() { return engine::Instantiate(prefab)->GetComponent<Line>(); }
    static engine::Vector3 Point(int i) {
        float s = i * 0.11f;
        return {s * 0.3f - 8.0f, std::sin(s) * 2.0f, 0};
    }
    engine::Runtime rt;
    engine::Entik* prefab;
};

void BM_Draw500PointStroke(benchmark::State& state) {
    LineBench bench;
    for (auto _ : state) {
        Line* line = bench.NewLine();
        for (int i = 0; i < 500; ++i) line->AddPoints(LineBench::Point(i));
        benchmark::DoNotOptimize(line->Points().size());
        state.PauseTiming();
        engine::Object::DestroyImmediate(line->entik());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Draw500PointStroke)->Unit(benchmark::kMillisecond);

void BM_Done500PointStroke(benchmark::State& state) {
    LineBench bench;
    auto* host = engine::Entik::Create("host")->AddComponent<engine::Component>();
    for (auto _ : state) {
        state.PauseTiming();
        Line* line = bench.NewLine();
        for (int i = 0; i < 500; ++i) line->AddPoints(LineBench::Point(i));
        state.ResumeTiming();
        host->StartCoroutine(line->Done());
        bench.rt.Frame();  // the first physics step builds the body's shapes
        state.PauseTiming();
        engine::Object::DestroyImmediate(line->entik());
        bench.rt.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Done500PointStroke)->Unit(benchmark::kMillisecond);

}  // namespace
