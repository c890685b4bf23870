// The cost of reading the stage list (the play scene reads and parses the cached file at
// every stage load) and of one saved-data write (each one commits and flushes the store).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/data/RequestData.h"
#include "game/data/RequestDataManager.h"
#include "game/data/UserDataHelper.h"

namespace {

namespace fs = std::filesystem;

// A runtime on a fresh data folder and the game's own assets, so that each list is checked
// against the real stage scene and layouts.
struct World {
    World() {
        std::string pattern = (fs::temp_directory_path() / "vorro-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        vorro_app::RegisterEverything();
        engine::Application::set_persistentDataPath((root / "data").string());
        engine::InitAssets(VORRO_ASSET_DIR);
        manager = engine::Entik::CreateInScene("RequestData", engine::SceneManager::CreateScene("Root"))
                      ->AddComponent<App::Core::RequestDataManager>();
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    engine::Runtime runtime;
    fs::path root;
    App::Core::RequestDataManager* manager = nullptr;
};

// Entry i gets StageFrameNo i % 12 + 1 and LocationType i % 6, so entry 13 has 2 and 1, and longer
// lists repeat the same twelve entries.
std::string StageList(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"GameType", "VorroStage"}, {"StageFrameNo", i % 12 + 1}, {"LocationType", i % 6}});
    // A braced pair that starts with a string becomes an object member, so this builds an object
    // and not an array.
    return nlohmann::json{{"StageList", list}}.dump();
}

void BM_ParseStageList(benchmark::State& state) {
    World world;
    std::string text = StageList(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(App::Core::RequestData::Parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseStageList)->Arg(12)->Arg(100)->Arg(1000);

void BM_GetRequestDataFromCache(benchmark::State& state) {
    World world;
    // Saved once, outside the timed loop, which then measures reading alone.
    world.manager->SaveData(StageList(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(world.manager->GetRequestData().Count());
}
BENCHMARK(BM_GetRequestDataFromCache)->Arg(12)->Arg(100);

void BM_SaveStageList(benchmark::State& state) {
    World world;
    std::string text = StageList(100);
    for (auto _ : state) benchmark::DoNotOptimize(world.manager->SaveData(text));
}
BENCHMARK(BM_SaveStageList)->Unit(benchmark::kMicrosecond);

void BM_SavedDataWrite(benchmark::State& state) {
    World world;
    for (auto _ : state) App::Core::UserDataHelper::AddHasCoin(1);
}
BENCHMARK(BM_SavedDataWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
