// What one analytics call costs the frame it is made in: the game's biggest event ("game_start",
// five pairs: one custom event and five design events) and the one-pair form, with tracking on
// (recorded in memory and appended to the JSON Lines files) and off (dropped at the services).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/services/AnalyticsManager.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"

namespace {

// Sets up one analytics manager in its own runtime and data folder for a single benchmark run.
// runtime_ is a member, so it is already built when the constructor body creates the scene and the
// manager.
class Fixture {
public:
    explicit Fixture(bool tracking) {
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable string and
        // holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorro-bench-analytics-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        engine::Application::set_persistentDataPath(folder_);
        engine::Log::SetEnabled(false);
        runtime_.CreateScene("Root");
        manager = engine::Entik::Create("AnalyticsManager")->AddComponent<ZoLib::AnalyticsManager>();
        // Both services are switched before Setup, so Setup already runs with the tracking state
        // being measured.
        vorro_platform::CustomEventService::Current().SetEnabled(tracking);
        vorro_platform::DesignEventService::Current().SetEnabledEventSubmission(tracking);
        manager->Setup();
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    ZoLib::AnalyticsManager* manager = nullptr;

private:
    std::string folder_;
    engine::Runtime runtime_;
};

// keys and values run in parallel: values[0], 12, belongs to "level_index". Both are built before
// the loop, so their construction is not timed.
void BM_GameStartEvent(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    const std::vector<std::string> keys = {"level_index", "dl_version", "version", "test_name", "game_mode"};
    const std::vector<ZoLib::AnalyticsValue> values = {12, "1.0.0", "1.2.0", "none", "draw"};
    for (auto _ : state) {
        f.manager->SendEvent("game_start", keys, values);
        // Clearing in each round keeps the recorded events from piling up over many iterations. It
        // happens inside the timed loop, so its small cost is part of the result.
        vorro_platform::CustomEventService::Current().ClearRecords();
        vorro_platform::DesignEventService::Current().ClearRecords();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "tracking on" : "tracking off");
}
BENCHMARK(BM_GameStartEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SinglePairEvent(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    for (auto _ : state) {
        // Uses the one-pair overload, so no vectors are needed; the event and its key share a
        // name.
        f.manager->SendEvent("dl_version", "dl_version", "1.2.0");
        vorro_platform::CustomEventService::Current().ClearRecords();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "tracking on" : "tracking off");
}
BENCHMARK(BM_SinglePairEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
