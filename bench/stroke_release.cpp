// Releasing a drawn stroke: the frame in which the line becomes a body (its collider outline is
// resolved into convex pieces on the first physics step), and destroying a released line (as a
// stage restart does). A player draws one point per frame, so every stroke below is one a player
// can draw; each release and each destroy must fit in a frame, well within it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "LineBenchWorld.h"
#if __has_include("game/stage/LineOutline.h")
#include "game/stage/LineOutline.h"
#define VORRO_BENCH_THINNED 1
#endif
#include "engine/math/Mathf.h"
#include "engine/physics2d/PolygonPathResolver.h"

namespace {

using App::Vorro::Line;
using engine::Vector3;

// Points at least `step` apart along a curve given by `at(t)`, sampled finely.
template <class F> std::vector<Vector3> Spaced(int count, float step, F at) {
    std::vector<Vector3> points{at(0.0f)};
    for (float t = 0.0f; static_cast<int>(points.size()) < count; t += 0.0005f) {
        Vector3 p = at(t);
        if ((p - points.back()).magnitude() >= step) points.push_back(p);
    }
    return points;
}

// The gentle wave of the drawing benchmark.
std::vector<Vector3> PlainStroke(int count) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) points.push_back(LineBenchWorld::WavePoint(i));
    return points;
}

// A scribble over the playing field that crosses itself again and again.
std::vector<Vector3> Scribble(int count) {
    return Spaced(count, 0.11f, [](float t) {
        return Vector3{2.6f * std::sin(1.7f * t) + 0.9f * std::sin(5.3f * t + 1.0f),
                       3.4f * std::sin(2.3f * t + 0.4f) + 1.1f * std::cos(4.1f * t), 0};
    });
}

// A five-pointed star drawn three times over, each time a little turned, as a hand retraces it.
std::vector<Vector3> Star(int count) {
    return Spaced(count, 0.11f, [](float t) {
        // t runs along the star's outline: five straight edges between every second point.
        float turns = t / 5.0f;
        int lap = static_cast<int>(turns);
        float along = t - lap * 5.0f;
        int edge = static_cast<int>(along);
        float f = along - edge;
        float twist = 0.05f * lap;
        auto corner = [&](int k) {
            float a = engine::Mathf::PI * 0.5f + k * 2.0f * engine::Mathf::PI * 2.0f / 5.0f + twist;
            return Vector3{3.5f * std::cos(a), 3.5f * std::sin(a), 0};
        };
        return Vector3::Lerp(corner(edge), corner(edge + 1), f);
    });
}

struct ReleaseBench {
    ReleaseBench() { host = engine::Entik::Create("host")->AddComponent<engine::Component>(); }
    using Clock = std::chrono::steady_clock;
    void Release(benchmark::State& state, const std::vector<Vector3>& points) {
        size_t shapes = 0;
        double worst = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Line* line = Drawn(points);
            state.ResumeTiming();
            auto t0 = Clock::now();
            host->StartCoroutine(line->Done());
            world.rt.Frame();  // the first physics step builds the body's shapes
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            state.PauseTiming();
            if (shapes == 0) shapes = ShapeCount(*line);
            engine::Object::DestroyImmediate(line->entik());
            world.rt.Frame();
            state.ResumeTiming();
        }
        state.counters["points"] = static_cast<double>(points.size());
        state.counters["shapes"] = static_cast<double>(shapes);
        state.counters["worst_ms"] = worst;
    }
    // Destroying the released line's object at once (the body with all its shapes).
    void Destroy(benchmark::State& state, const std::vector<Vector3>& points) {
        double worst = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Line* line = Drawn(points);
            host->StartCoroutine(line->Done());
            world.rt.Frame();
            world.rt.Frame();  // the body has fallen a step and touches what it touches
            state.ResumeTiming();
            auto t0 = Clock::now();
            engine::Object::DestroyImmediate(line->entik());
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.counters["points"] = static_cast<double>(points.size());
        state.counters["worst_ms"] = worst;
    }
    // The line as the player leaves it: drawn point by point, its mesh built from all of them
    // (built once here, as the last point builds it, so that setting up stays quick).
    Line* Drawn(const std::vector<Vector3>& points) {
        Line* line = world.NewLine();
        line->AddPoints(points.front());
        std::vector<Vector3> accepted{points.front()};
        for (const Vector3& p : points)
            if ((p - accepted.back()).sqrMagnitude() > 0.01f) accepted.push_back(p);  // as AddPoints keeps them
        line->UpdateLine(accepted);
        return line;
    }
    // The Box2D shapes of the body: edges and convex pieces.
    static size_t ShapeCount(const Line& line) {
        return static_cast<size_t>(line.edgeCollider()->shapeCount() + line.polygonCollider()->shapeCount());
    }
    LineBenchWorld world;
    engine::Component* host = nullptr;
};

void BM_ReleasePlainStroke(benchmark::State& state) {
    ReleaseBench bench;
    bench.Release(state, PlainStroke(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReleasePlainStroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReleaseScribble(benchmark::State& state) {
    ReleaseBench bench;
    bench.Release(state, Scribble(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReleaseScribble)->Arg(400)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReleaseStar(benchmark::State& state) {
    ReleaseBench bench;
    bench.Release(state, Star(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReleaseStar)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// kind 0: the plain wave, 1: the scribble, 2: the star.
std::vector<Vector3> StrokeOf(int kind, int count) {
    return kind == 0 ? PlainStroke(count) : kind == 1 ? Scribble(count) : Star(count);
}

void BM_DestroyReleasedLine(benchmark::State& state) {
    ReleaseBench bench;
    bench.Destroy(state, StrokeOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_DestroyReleasedLine)
    ->ArgsProduct({{0, 1, 2}, {1000, 5000}})
    ->ArgNames({"kind", "points"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The outline resolution alone, which is the part of a release that grows with the stroke.
void BM_ResolveOutline(benchmark::State& state) {
    ReleaseBench bench;
    int kind = static_cast<int>(state.range(0)), count = static_cast<int>(state.range(1));
    auto points = StrokeOf(kind, count);
    Line* line = bench.Drawn(points);
    std::vector<std::vector<engine::Vector2>> paths{line->GetPolygonColliderPath()};
    size_t pieces = 0;
    for (auto _ : state) pieces = engine::PolygonPathResolver::Resolve(paths, 8).pieces.size();
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ResolveOutline)->Args({0, 500})->Args({1, 400})->Args({1, 1000})->Args({1, 2000})->Args({2, 1000})
    ->Args({1, 5000})->Unit(benchmark::kMillisecond);

#ifdef VORRO_BENCH_THINNED
// The outline the polygon collider resolves: the strip outline of the thinned points.
void BM_ResolveThinnedOutline(benchmark::State& state) {
    int kind = static_cast<int>(state.range(0)), count = static_cast<int>(state.range(1));
    auto points = App::Vorro::LineOutline::Simplify(StrokeOf(kind, count), App::Vorro::LineOutline::kTolerance);
    std::vector<std::vector<engine::Vector2>> paths{
        App::Vorro::LineOutline::StripOutline(points, {0, 0, 1}, Line::_Width, 0.0f, Line::_Height)};
    size_t pieces = 0;
    for (auto _ : state) pieces = engine::PolygonPathResolver::Resolve(paths, 8).pieces.size();
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ResolveThinnedOutline)->ArgsProduct({{0, 1, 2}, {1000, 5000}})->Unit(benchmark::kMillisecond);
#endif

}  // namespace
