// Lines that have fallen out of the world cost nothing but their count: stage 1 on the null
// renderer with 0 to 3,000 drawn lines dropped beside the stage, timed once every line has
// fallen out of the world and stopped. The frame should grow no faster than the lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/stage/Line.h"
#include "game/stage/StageCreator.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FrameWithDroppedLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime rt;
    vorro_app::RegisterEverything();
    engine::InitAssets(VORRO_ASSET_DIR);
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.application().persistentDataPath = (std::filesystem::temp_directory_path() / "vorro-bench").string();
    rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
    rt.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
    rt.LoadSceneNow("VorroStage");
    for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(1);
    for (int i = 0; i < 5; ++i) rt.Frame();

    // Short wavy lines in 52 columns beside the stage, 3 units apart, 1.6 units between rows, all
    // within the world (less than 100 units beyond the stage): a column falls together, so no two
    // lines ever meet.
    engine::Entik* prefab = engine::Resources::LoadPrefab("Line");
    auto* host = engine::Entik::Create("LineHost")->AddComponent<engine::Component>();
    std::vector<App::Vorro::Line*> lines;
    for (int n = 0; n < count && prefab; ++n) {
        auto* line = engine::Instantiate(prefab)->GetComponent<App::Vorro::Line>();
        int column = n % 52, row = n / 52;
        float x0 = column < 26 ? -21.5f - column * 3.0f : 20.0f + (column - 26) * 3.0f;
        float y0 = 2.0f + row * 1.6f;
        for (int p = 0; p < 12; ++p) line->AddPoints({x0 + p * 0.12f, y0 + std::sin(p * 0.7f) * 0.2f, 0});
        host->StartCoroutine(line->Done());
        lines.push_back(line);
    }
    // Until every line has fallen out of the world and stopped there, and a little more.
    int frames = 0;
    auto allOut = [&] {
        for (auto* line : lines)
            if (line->body() && (line->body()->position().y > -50.0f || line->body()->velocity() != engine::Vector2::zero()))
                return false;
        return true;
    };
    while (frames < 6000 && !(frames % 60 == 0 && allOut())) {
        rt.Frame();
        ++frames;
    }
    for (int i = 0; i < 30; ++i) rt.Frame();

    double seconds = 0;
    int timed = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        rt.Frame();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++timed;
    }
    state.counters["frame_ms"] = seconds * 1e3 / std::max(1, timed);
    state.counters["frames_to_fall_out"] = frames;
    state.counters["lines"] = count;
}
BENCHMARK(BM_FrameWithDroppedLines)->Arg(0)->Arg(1000)->Arg(2000)->Arg(3000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
