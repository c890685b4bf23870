#pragma once
// A fresh launch of the game for the consent tests: a runtime on the real asset folder, an
// empty data folder that survives relaunches, the null renderer with scripted input, the
// privacy components, and a scripted tracking-status server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/OpenURL.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/flow/AttSceneManager.h"
#include "game/privacy/PrivacyComponents.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "platform/admediation/AdMediationSdk.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/flow/FlowWorld.h"
#include "tests/platform/ScriptedServer.h"

namespace vorro_test {

inline const char* kConsentMessage =
    "%D_NAME% and its partners use an identifier of this device.\\nTerms: %T_LINK%\\nPolicy: %P_LINK%";

inline std::string TrackingBody(const std::string& message) {
    return R"({"country_code":"DE","state_name":"Berlin","city_name":"Berlin","postal_code":"10115","message":")" +
           message + "\"}";
}

class PrivacyWorld {
public:
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 1334;

    PrivacyWorld() {
        for (const char* name : {"VORRO_TRACKING_SERVER", "VORRO_APP_CONFIG", "LANG"}) {
            if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
            ::unsetenv(name);
        }
        ::setenv("XDG_CONFIG_HOME", (config.path() / "xdg").c_str(), 1);
        CopyAssets();
        Start();
    }
    ~PrivacyWorld() {
        runtime.reset();  // before the server, so it does not wait out open connections
        for (auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

    // A new launch: a new runtime on the same data folder.
    void Relaunch() {
        runtime.reset();
        Start();
    }

    engine::Runtime& rt() { return *runtime; }
    engine::ScriptedInput& input() { return *script; }

    void PointAtServer() { ::setenv("VORRO_TRACKING_SERVER", server.BaseUrl().c_str(), 1); }
    void PointAt(const std::string& base) { ::setenv("VORRO_TRACKING_SERVER", base.c_str(), 1); }
    void AnswerTracking(const std::string& body, int status = 200, bool stall = false) {
        server.On("/apps/tracking/", ScriptedServer::Reply(status, body, std::nullopt, stall));
    }
    size_t TrackingRequests() const {
        size_t n = 0;
        for (auto& hit : server.hits())
            if (hit.path == "/apps/tracking/") ++n;
        return n;
    }

    // Runs frames until `done` or until `wallSeconds` of real time have passed (for answers that
    // travel over the loopback); true when `done` held.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 20.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void RunSeconds(float seconds) { runtime->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A mouse click at a screen point (pixels, origin bottom left) over the next two frames.
    void Click(engine::Vector2 at) {
        long long f = runtime->time().frameCount + 1;
        script->MouseDown(f, at);
        script->MouseUp(f + 1, at);
        runtime->RunFrames(3);
    }

    TempFolder data;
    TempFolder config;
    TempFolder assets;
    ScriptedServer server;
    std::optional<engine::Runtime> runtime;
    engine::ScriptedInput* script = nullptr;
    engine::SystemLanguage language = engine::SystemLanguage::English;

private:
    void Start() {
        runtime.emplace();
        auto& app = runtime->application();
        app.isDevelopmentBuild = true;  // the scripted server speaks plain http
        app.systemLanguage = language;
        runtime->SetFixedFrameTime(1.0f / 60.0f);
        // The status request's 3 s are counted in frame time: while it is out, frames keep to the
        // wall clock, so a loopback answer is never given up on a busy machine.
        runtime->Module<WebAnswerPacer>();
        engine::Application::set_persistentDataPath(data.path().string());
        auto& registry = engine::ComponentRegistry::Get();
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssets();
        engine::RegisterUIComponents(registry);
        engine::RegisterInputComponents(registry);
        Qv::RegisterPrivacyComponents(registry);
        registry.Register<App::Core::AttSceneManager>();
        engine::InitAssets(assets.path().string());
        runtime->Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(kWidth, kHeight));
        script = runtime->Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
        runtime->Module<engine::UISystem>();
        auto& ads = vorro_platform::AdMediationSdk::Current();
        ads.set_initDelaySeconds(0.2f);
        ads.set_drawOverlays(false);
    }

    // The shipped consent scene, dialog and developer information, with the scene's next scene
    // renamed "Next" (an empty scene) so the tests need none of the game's other components.
    void CopyAssets() {
        namespace fs = std::filesystem;
        const fs::path shipped = VORRO_ASSET_DIR;
        fs::create_directories(assets.path() / "scenes");
        fs::create_directories(assets.path() / "resources");
        fs::copy(shipped / "resources" / "Privacy", assets.path() / "resources" / "Privacy", fs::copy_options::recursive);
        fs::copy_file(shipped / "resources" / "AppConfig.json", assets.path() / "resources" / "AppConfig.json");
        std::ifstream in(shipped / "scenes" / "Consent.scene.json");
        std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string field = "\"_NextSceneName\": \"";
        auto at = scene.find(field);
        if (at != std::string::npos) {
            auto start = at + field.size();
            scene.replace(start, scene.find('"', start) - start, "Next");
        }
        std::ofstream(assets.path() / "scenes" / "Consent.scene.json") << scene;
        std::ofstream(assets.path() / "scenes" / "Next.scene.json") << R"({"entiks": []})";
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace vorro_test
