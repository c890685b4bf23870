// Navigation costs on the walkers demo scene: baking its navigation mesh, and 100 path queries
// between points spread over the floor.
#include <benchmark/benchmark.h>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

using namespace engine;

// Times navigation work on a scene loaded outside the timed loops. WalkersScene owns the Runtime
// and loads the scene in its constructor, so a benchmark creates it before asking for
// NavigationSystem::Current(). The build benchmark collects the geometry once and times only
// repeated builds from it; the query benchmark never calls Build and uses the mesh that is current
// after the scene's first frames.
struct WalkersScene {
    Runtime rt;
    WalkersScene() {
        vorro_app::RegisterEverything();
        InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(1.0f / 60.0f);
        SceneManager::LoadScene("Walkers");
        rt.RunFrames(2);
    }
};

// Timings compare only under equal settings. The cells are fine against the agent: its radius
// spans 0.25 / 0.08, about 3 cells, and its height 1.6 / 0.04 = 40.
NavMeshBuildSettings DemoSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.25f;
    s.agentHeight = 1.6f;
    s.agentMaxClimb = 0.3f;
    s.agentMaxSlope = 40.0f;
    s.cellSize = 0.08f;
    s.cellHeight = 0.04f;
    return s;
}

void BM_BuildWalkersNavMesh(benchmark::State& state) {
    WalkersScene scene;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    NavMeshSurface::CollectGeometry(~0, vertices, indices);
    for (auto _ : state) {
        bool ok = NavigationSystem::Current().Build(vertices, indices, DemoSettings());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    state.counters["polygons"] = NavigationSystem::Current().navMesh()->PolygonCount();
}
BENCHMARK(BM_BuildWalkersNavMesh)->Unit(benchmark::kMillisecond);

void BM_HundredPathQueries(benchmark::State& state) {
    WalkersScene scene;
    const NavMesh* mesh = NavigationSystem::Current().navMesh();
    // A fixed spread of start and end points on the 12 x 12 floor, many of them round the walls.
    std::vector<std::pair<Vector3, Vector3>> pairs;
    for (int i = 0; i < 100; ++i) {
        // 37 and 61 share no factor with 100, so a and b each take every value from 0.00 to 0.99
        // once. For i = 1 they are 0.37 and 0.61: from (-1.3, 0, 1.1) to (-1.1, 0, 1.3).
        float a = static_cast<float>((i * 37) % 100) / 100.0f, b = static_cast<float>((i * 61) % 100) / 100.0f;
        pairs.push_back({{-5.0f + 10.0f * a, 0, -5.0f + 10.0f * b}, {5.0f - 10.0f * b, 0, 5.0f - 10.0f * a}});
    }
    int complete = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one pass, at most 100, not a running total.
        complete = 0;
        for (auto& [from, to] : pairs)
            complete += mesh->CalculatePath(from, to).status == NavMeshPathStatus::PathComplete ? 1 : 0;
        benchmark::DoNotOptimize(complete);
    }
    state.counters["complete"] = complete;
}
BENCHMARK(BM_HundredPathQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
