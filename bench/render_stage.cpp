// The renderer on real stages: stage 12 played with its recorded solution at phone sizes on the
// null, software and OpenGL backends (frames per second), also with the full-screen blur over
// it; the cost of the geometry pass (the camera passes on the null renderer) against the physics
// step of the same frames; and a stage carrying 200 drawn lines, some of them fallen out of the
// world, timed at 10 s and 60 s of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/ComponentCatalog.h"
#include "game/ui/InputScreenMapping.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowRenderBackend.h"
#include "engine/ui/Screen.h"
#include "game/services/FastBlur.h"
#include "game/stage/Line.h"
#include "game/stage/StageCreator.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stopwatch modules placed just before and after another module in the frame's order: the time
// between them is that module's share of the frame.
struct Stopwatch {
    Clock::time_point started;
    double seconds = 0;
    int laps = 0;
};

template <int kOrder, bool kStart, int kSlot> class Probe final : public engine::EngineModule {
public:
    static inline Stopwatch watch;
    int Order() const override { return kOrder; }
    void OnFixedStep(float) override {
        if constexpr (kSlot == 0) Mark();
    }
    void OnRender() override {
        if constexpr (kSlot == 1) Mark();
    }

private:
    void Mark() {
        if constexpr (kStart) {
            Probe<kOrder, kStart, kSlot>::watch.started = Clock::now();
        } else {
            auto& w = Probe<kOrder - 2, true, kSlot>::watch;
            w.seconds += std::chrono::duration<double>(Clock::now() - w.started).count();
            ++w.laps;
        }
    }
};
// 2D physics runs at order 100, the renderer at 1000.
using PhysicsStart = Probe<99, true, 0>;
using PhysicsEnd = Probe<101, false, 0>;
using RenderStart = Probe<999, true, 1>;
using RenderEnd = Probe<1001, false, 1>;

std::string SolutionPath(int stage) {
    return std::string(VORRO_ASSET_DIR) + "/solutions/Stage" + std::to_string(stage) + ".input.json";
}

enum Drawing { kNull = 0, kSoftware = 1, kOpenGl = 2 };

std::unique_ptr<engine::RenderBackend> Backend(int drawing, int width, int height) {
    if (drawing == kSoftware) return engine::CreateSoftwareRenderBackend(width, height);
    if (drawing == kOpenGl) {
        std::string error;
        auto window = engine::CreateWindowRenderBackend("Vorro bench", width, height, &error, engine::WindowDrawing::Gpu);
        if (!window || std::string(window->name()) != "opengl-window") return nullptr;
        window->SetKeepFrames(false);  // as the game's window runs: no frame is read back
        return window;
    }
    return engine::CreateNullRenderBackend(width, height);
}

struct StageRun {
    StageRun(int stage, int drawing, int width, int height, bool withSolution) {
        vorro_app::RegisterEverything();
        engine::InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(1.0f / 60.0f);
        rt.application().persistentDataPath = (std::filesystem::temp_directory_path() / "vorro-bench").string();
        rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        auto backend = Backend(drawing, width, height);
        ok = backend != nullptr;
        if (backend) rt.Module<engine::RenderSystem>().SetBackend(std::move(backend));
        if (withSolution) {
            auto script = engine::ScriptedInput::LoadFile(SolutionPath(stage));
            // Recorded at 540x960: fitted to the screen as the game fits it, so the strokes land
            // where they were drawn at every size.
            if (auto recorded = script ? script.input->screenSize() : std::nullopt) {
                engine::Vector2 from = *recorded;
                script.input->SetPositionMapper([from](engine::Vector2 p) {
                    engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                                           static_cast<float>(engine::Screen::height())};
                    return App::Core::InputScreenMapping::Map(p, from, screen, engine::Camera::main());
                });
            }
            if (script) rt.Module<engine::InputSystem>().SetBackend(std::move(script.input));
        }
        rt.LoadSceneNow("VorroStage");
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>())
            creator->set_DebugStageNo(stage);
        rt.Module<PhysicsStart>();
        rt.Module<PhysicsEnd>();
        rt.Module<RenderStart>();
        rt.Module<RenderEnd>();
        PhysicsStart::watch = {};
        RenderStart::watch = {};
        // The cameras' share of the renderer (the geometry pass, and on a drawing backend its
        // drawing), up to the screen overlays (UI) drawn after them.
        cameraPasses = {};
        rt.Module<engine::RenderSystem>().AddOverlayPass(-1000000, [] {
            cameraPasses.seconds += std::chrono::duration<double>(Clock::now() - RenderStart::watch.started).count();
            ++cameraPasses.laps;
        });
    }
    static inline Stopwatch cameraPasses;
    engine::Runtime rt;
    bool ok = true;
};

// Milliseconds a frame while stage 12 plays with its solution on the software rasteriser, at
// screens narrower and wider than the designed view (wider ones show side bars): a wide screen
// should cost no more than the phone-shaped one.
void BM_Stage12Screens(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    StageRun run(12, kSoftware, width, height, true);
    for (auto _ : state) run.rt.Frame();
    state.counters["render_ms"] = RenderStart::watch.seconds * 1e3 / std::max(1, RenderStart::watch.laps);
    state.counters["camera_passes_ms"] =
        StageRun::cameraPasses.seconds * 1e3 / std::max(1, StageRun::cameraPasses.laps);
}
BENCHMARK(BM_Stage12Screens)
    ->Args({540, 960})
    ->Args({800, 480})
    ->Args({1536, 2048})
    ->ArgNames({"width", "height"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Frames per second while stage 12 plays with its solution (600 frames from the start), drawn
// by nothing, the software rasteriser or OpenGL in a window (needs a display: xvfb-run).
void BM_Stage12Solved(benchmark::State& state) {
    int drawing = static_cast<int>(state.range(0));
    int width = static_cast<int>(state.range(1)), height = width * 16 / 9;
    StageRun run(12, drawing, width, height, true);
    if (!run.ok) {
        state.SkipWithError("no OpenGL window (no display?)");
        return;
    }
    double worst = 0;  // the longest frame: a merge or a release shows there
    for (auto _ : state) {
        auto t0 = Clock::now();
        run.rt.Frame();
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["render_ms"] = RenderStart::watch.seconds * 1e3 / std::max(1, RenderStart::watch.laps);
    state.counters["camera_passes_ms"] =
        StageRun::cameraPasses.seconds * 1e3 / std::max(1, StageRun::cameraPasses.laps);
    state.counters["physics2d_step_ms"] = PhysicsStart::watch.seconds * 1e3 / std::max(1, PhysicsStart::watch.laps);
    state.counters["triangles"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().trianglesDrawn;
    state.counters["draw_calls"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().drawCalls;
    state.counters["cameras"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().cameras;
    state.counters["meshes_rebuilt"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().meshesRebuilt;
    state.counters["meshes_reused"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().meshesReused;
}
BENCHMARK(BM_Stage12Solved)
    ->ArgsProduct({{kNull, kSoftware, kOpenGl}, {540, 1080}})
    ->ArgNames({"drawing", "width"})
    ->Iterations(600)
    ->UseRealTime()  // OpenGL draws on other threads: frames per second by the clock
    ->Unit(benchmark::kMillisecond);

// The same run with the full-screen blur on over the stage, as a menu over a stage shows it:
// the blur's passes on each backend (on OpenGL they run on framebuffers, with no read-back).
void BM_Stage12SolvedBlurred(benchmark::State& state) {
    int drawing = static_cast<int>(state.range(0));
    int width = static_cast<int>(state.range(1)), height = width * 16 / 9;
    StageRun run(12, drawing, width, height, true);
    engine::Camera* camera = run.ok ? engine::Camera::main() : nullptr;
    if (!camera) {
        state.SkipWithError(run.ok ? "stage 12 has no main camera" : "no OpenGL window (no display?)");
        return;
    }
    auto* blur = camera->entik()->AddComponent<FastBlur>();
    blur->set_material(engine::Resources::Load<engine::Material>("Effects/FastBlur"));
    blur->StartBlur(0.0f);
    for (auto _ : state) run.rt.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["render_ms"] = RenderStart::watch.seconds * 1e3 / std::max(1, RenderStart::watch.laps);
}
BENCHMARK(BM_Stage12SolvedBlurred)
    ->ArgsProduct({{kSoftware, kOpenGl}, {540, 1080}})
    ->ArgNames({"drawing", "width"})
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 200 lines dropped on stage 1: five land on the platform, the rest fall for ever.
// Frame cost over a second of play at 10 s and at 60 s, on the null renderer.
void BM_Stage1With200Lines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        StageRun run(1, kNull, 540, 960, false);
        for (int i = 0; i < 5; ++i) run.rt.Frame();
        engine::Entik* prefab = engine::Resources::LoadPrefab("Line");
        auto* host = engine::Entik::Create("LineHost")->AddComponent<engine::Component>();
        for (int n = 0; n < 200 && prefab; ++n) {
            auto* line = engine::Instantiate(prefab)->GetComponent<App::Vorro::Line>();
            if (!line) break;
            // Five side by side over the platform land there; the rest, in columns well clear of
            // it and of each other, fall out of the world.
            int k = n - 5, column = k % 30;
            float x0 = n < 5 ? -6.0f + n * 2.5f : (column < 15 ? -25.0f - column * 6.0f : 25.0f + (column - 15) * 6.0f);
            float y0 = n < 5 ? 3.0f : 2.0f + (k / 30) * 4.0f;
            for (int p = 0; p < 12; ++p) line->AddPoints({x0 + p * 0.12f, y0 + std::sin(p * 0.7f) * 0.2f, 0});
            host->StartCoroutine(line->Done());
        }
        // Whole frames, and the renderer's share of them (the falling lines' physics is not
        // the renderer's to save).
        double renderMs = 0;
        auto second = [&](int fromFrame) {
            while (run.rt.time().frameCount < fromFrame) run.rt.Frame();
            RenderStart::watch = {};
            auto t0 = Clock::now();
            for (int f = 0; f < 60; ++f) run.rt.Frame();
            renderMs = RenderStart::watch.seconds * 1e3 / std::max(1, RenderStart::watch.laps);
            return std::chrono::duration<double>(Clock::now() - t0).count() * 1e3 / 60;
        };
        state.ResumeTiming();
        double at10 = second(600);
        double render10 = renderMs;
        double at60 = second(3600);
        state.counters["frame_ms_at_10s"] = at10;
        state.counters["frame_ms_at_60s"] = at60;
        state.counters["render_ms_at_10s"] = render10;
        state.counters["render_ms_at_60s"] = renderMs;
        state.counters["render_ratio_60s_to_10s"] = renderMs / render10;
        state.counters["triangles_at_60s"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().trianglesDrawn;
        state.counters["submitted_at_60s"] = run.rt.Module<engine::RenderSystem>().lastFrameStats().trianglesSubmitted;
    }
}
BENCHMARK(BM_Stage1With200Lines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
