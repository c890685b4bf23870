// One full solved try of each shipped layout, headless: the stage scene played alone with the
// layout's recorded solution, until the stage clears. Reports simulated frames per second on
// the null renderer and on the software renderer at 540x960.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/stage/GameServiceLocator.h"
#include "game/stage/StageCreator.h"

namespace {

// The check in BM_SolvedTry and the load in PlayOnce both build the path here, so they look at the
// same file.
std::string SolutionPath(int stage) {
    return std::string(VORRO_ASSET_DIR) + "/solutions/Stage" + std::to_string(stage) + ".input.json";
}

// Frames until the stage clears (or 1200 without a clear).
int PlayOnce(int stage, bool software) {
    engine::Runtime rt;
    vorro_app::RegisterEverything();
    engine::InitAssets(VORRO_ASSET_DIR);
    // At this step the limit of 1200 frames is 20 simulated seconds.
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.application().persistentDataPath = (std::filesystem::temp_directory_path() / "vorro-bench").string();
    rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
    rt.Module<engine::RenderSystem>().SetBackend(software ? engine::CreateSoftwareRenderBackend(540, 960)
                                                          : engine::CreateNullRenderBackend(540, 960));
    auto script = engine::ScriptedInput::LoadFile(SolutionPath(stage));
    // -1 marks a recording that could not be loaded, as opposed to a frame count.
    if (!script) return -1;
    rt.Module<engine::InputSystem>().SetBackend(std::move(script.input));
    rt.LoadSceneNow("VorroStage");
    // The stage number is set after the load, when the scene's creators can be found, and before
    // the first frame runs.
    for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(stage);
    auto* controller = GameServiceLocator::GetGameController();
    for (int frame = 1; frame <= 1200; ++frame) {
        rt.Frame();
        // Without a controller no clear is seen and the try runs its full 1200 frames.
        if (controller && controller->ObservableStatus().value() == kInGameStatus::Clear) return frame;
    }
    return 1200;
}

void BM_SolvedTry(benchmark::State& state) {
    int stage = static_cast<int>(state.range(0));
    bool software = state.range(1) != 0;
    if (!std::filesystem::exists(SolutionPath(stage))) {
        state.SkipWithError("no recorded solution");
        // SkipWithError does not leave the function; the return keeps the counters below from
        // being set.
        return;
    }
    int frames = 0;
    for (auto _ : state) frames = PlayOnce(stage, software);
    state.counters["frames"] = frames;
    // kIsRate divides by the measured time, which includes the setup and scene load inside
    // PlayOnce: 600 frames in 2 seconds give 300.
    state.counters["simulated_fps"] =
        benchmark::Counter(static_cast<double>(frames) * state.iterations(), benchmark::Counter::kIsRate);
}

// Registers 24 runs, each stage first on the null renderer (0) and then on the software one (1).
void Layouts(benchmark::internal::Benchmark* b) {
    for (int stage = 1; stage <= 12; ++stage)
        for (int software : {0, 1}) b->Args({stage, software});
}
BENCHMARK(BM_SolvedTry)->Apply(Layouts)->ArgNames({"stage", "software"})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
