// Drawing a long stroke point by point (the mesh is rebuilt on every point) and finishing it.
#include <benchmark/benchmark.h>

#include "LineBenchWorld.h"

namespace {

using App::Vorro::Line;
using LineBench = LineBenchWorld;

void BM_Draw500PointStroke(benchmark::State& state) {
    LineBench bench;
    for (auto _ : state) {
        Line* line = bench.NewLine();
        for (int i = 0; i < 500; ++i) line->AddPoints(LineBench::WavePoint(i));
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
        for (int i = 0; i < 500; ++i) line->AddPoints(LineBench::WavePoint(i));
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
