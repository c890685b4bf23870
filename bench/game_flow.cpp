// The whole game from the consent scene, headless on the null renderer:
//  - BM_StartUpToFirstPlayableStage: wall time from an empty process state (a new runtime, the
//    assets found, the consent scene loaded) to the first stage waiting for its first touch
//    with the cover gone, with frames paced at 60 per second as in the window. Reported beside
//    the fixed waits the start-up imposes (fixed_waits_ms).
//  - BM_TwentyStagesMemory: stages played one after another through their clear screens (a
//    line drawn, a clear, ads closed as a player would); resident memory after each. Counters:
//    rss_stage5_kb, rss_stage20_kb and growth_per_stage_kb over stages 5 to 20, and, since the
//    stage list holds fewer than twenty layouts and the asset cache keeps each layout once it
//    has been played, rewrap_growth_per_stage_kb over the next twenty stages (every layout
//    again), and peak_kb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/data/PlayingDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RootSceneManager.h"
#include "game/stage/GameServiceLocator.h"
#include "platform/admediation/AdMediationSdk.h"
#include "platform/review/InAppReviewService.h"

namespace {

using Clock = std::chrono::steady_clock;

// Kilobytes from /proc/self/status ("VmRSS" now, "VmHWM" the peak).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

struct Game {
    explicit Game(const std::filesystem::path& data, bool fixedFrames) {
        // Offline: every request fails at once, as on a device without a network.
        ::setenv("VORRO_TRACKING_SERVER", "http://127.0.0.1:9", 1);
        ::unsetenv("VORRO_CONTENT_URL");
        ::unsetenv("VORRO_REMOTE_SETTINGS_URL");
        rt.emplace();
        engine::Log::SetEnabled(false);
        rt->application().persistentDataPath = data.string();
        if (fixedFrames) rt->SetFixedFrameTime(1.0f / 60.0f);
        vorro_app::RegisterEverything();
        engine::InitAssets(VORRO_ASSET_DIR);
        rt->Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
        script = rt->Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
        rt->Module<engine::UISystem>();
        rt->Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        auto& ads = vorro_platform::AdMediationSdk::Current();
        ads.set_drawOverlays(false);
        rt->LoadSceneNow("Consent");
    }
    App::Core::GameManager* Manager() const { return engine::Entik::FindObjectOfType<App::Core::GameManager>(); }
    bool Ready(int stage) const {
        auto* m = Manager();
        auto* cover = engine::Entik::FindObjectOfType<App::Core::SceneTransitionsController>();
        return m && m->WillPlayPending() && App::Core::PlayingDataManager::I()->StageNo() == stage &&
               m->GameController() == GameServiceLocator::GetGameController() && cover && !cover->CoverActive();
    }
    void Run(const std::function<bool()>& done, bool paced) {
        auto last = Clock::now();
        for (int i = 0; i < 60 * 120 && !done(); ++i) {
            auto now = Clock::now();
            rt->Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            auto& sdk = vorro_platform::AdMediationSdk::Current();
            if (sdk.isFullscreenShowing() && sdk.showingSecondsLeft() <= 0.0f) sdk.CloseShownAd();
            auto& review = vorro_platform::InAppReviewService::Current();
            if (review.isCardVisible()) review.CloseCard();
            if (paced) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        }
    }
    std::optional<engine::Runtime> rt;
    engine::ScriptedInput* script = nullptr;
};

std::filesystem::path FreshData(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_StartUpToFirstPlayableStage(benchmark::State& state) {
    double totalMs = 0, sdkInitMs = 0;
    for (auto _ : state) {
        auto data = FreshData("vorro-bench-startup");
        auto began = Clock::now();
        Game game(data, false);
        sdkInitMs = 1000.0 * vorro_platform::AdMediationSdk::Current().initDelaySeconds();
        game.Run([&] { return game.Ready(1); }, true);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        if (!game.Ready(1)) state.SkipWithError("the first stage never became playable");
    }
    state.counters["startup_ms"] = totalMs / static_cast<double>(state.iterations());
    // The consent flow's first 0.1 s poll, the root scene's 0.5 s before the launch scene, and
    // the 0.5 s fade of the cover from the first stage.
    state.counters["fixed_waits_ms"] = 100.0 + 1000.0 * App::Core::RootSceneManager::kShowSplashDelay +
                                       1000.0 * App::Core::GameManager::_SceneTransitionsSpeed;
    // The ad SDK stand-in's own initialisation time, which the consent flow waits for as well.
    state.counters["sdk_init_ms"] = sdkInitMs;
}
BENCHMARK(BM_StartUpToFirstPlayableStage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TwentyStagesMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto data = FreshData("vorro-bench-memory");
        Game game(data, true);
        long rss5 = 0, rss20 = 0, rss40 = 0;
        for (int stage = 1; stage <= 40; ++stage) {
            game.Run([&] { return game.Ready(stage); }, false);
            if (!game.Ready(stage)) {
                state.SkipWithError("a stage never became playable");
                return;
            }
            // A first line drawn near the top: play starts, the line falls, the balls let go.
            long long f = game.rt->time().frameCount + 1;
            for (int i = 0; i <= 10; ++i) game.script->MouseMove(f + i, {60.0f + 12.0f * i, 880.0f});
            game.script->MouseDown(f, {60.0f, 880.0f});
            game.script->MouseUp(f + 11, {180.0f, 880.0f});
            game.Run([&] { return game.rt->time().frameCount > f + 90; }, false);
            game.Manager()->Clear_Debug();
            game.Run([&] { return App::Core::PlayingDataManager::I()->StageNo() == stage + 1; }, false);
            if (stage == 5) rss5 = StatusKb("VmRSS");
            if (stage == 20) rss20 = StatusKb("VmRSS");
            if (stage == 40) rss40 = StatusKb("VmRSS");
        }
        state.counters["rss_stage5_kb"] = static_cast<double>(rss5);
        state.counters["rss_stage20_kb"] = static_cast<double>(rss20);
        state.counters["growth_per_stage_kb"] = static_cast<double>(rss20 - rss5) / 15.0;
        state.counters["rewrap_growth_per_stage_kb"] = static_cast<double>(rss40 - rss20) / 20.0;
        state.counters["peak_kb"] = static_cast<double>(StatusKb("VmHWM"));
    }
}
BENCHMARK(BM_TwentyStagesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
