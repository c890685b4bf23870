#include "app/Player.h"

#include <cstdio>
#include <filesystem>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"

namespace vorro_app {

std::string DefaultFirstScene() { return "Demo"; }

int Player::Run() {
    engine::Runtime rt;
    auto& app = rt.application();
    app.isDevelopmentBuild = options_.dev;
    engine::Log::SetEnabled(options_.dev);
    if (!options_.dataDir.empty()) app.persistentDataPath = options_.dataDir;
    if (const char* lang = std::getenv("LANG")) app.systemLanguage = engine::Application::LanguageFromLocale(lang);
    rt.random().Seed(options_.seed);

    RegisterEverything();
    std::string assets = options_.assetsDir.empty() ? std::string(VORRO_ASSET_DIR) : options_.assetsDir;
    engine::InitAssets(assets);

    if (!options_.traceFile.empty()) {
        if (!rt.Module<engine::TraceLog>().Open(options_.traceFile)) return 2;
    }
    rt.sceneLoaded().Add([](engine::Scene* scene, engine::LoadSceneMode) {
        engine::Trace::Write("scene_loaded", {{"name", scene->name()}});
    });

    std::string first = options_.scene.empty() ? DefaultFirstScene() : options_.scene;
    if (!engine::SceneManager::SceneExists(first)) {
        std::fprintf(stderr, "vorro: no scene named '%s' under %s/scenes\n", first.c_str(), assets.c_str());
        return 2;
    }

    int frames = options_.frames;
    if (options_.headless) {
        rt.SetFixedFrameTime(options_.fixedDt.value_or(PlayerOptions::kHeadlessFrameTime));
        if (frames < 0) frames = PlayerOptions::kHeadlessDefaultFrames;
    } else if (options_.fixedDt) {
        rt.SetFixedFrameTime(options_.fixedDt);
    }

    if (!rt.LoadSceneNow(first)) {
        std::fprintf(stderr, "vorro: the scene '%s' could not be loaded\n", first.c_str());
        return 2;
    }
    for (int i = 0; frames < 0 || i < frames; ++i) {
        rt.Frame();
        if (app.quitRequested) break;
    }
    engine::Trace::Write("exit", {{"frames", static_cast<long long>(rt.time().frameCount)}});
    return 0;
}

}  // namespace vorro_app
