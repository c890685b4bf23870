#pragma once
// The whole game in the test process, as the vorro program runs it: every component, the real
// asset folder and scenes from the consent scene on, the null renderer, scripted input that a
// test adds to while it watches the screens (like a player), a data folder that survives
// relaunches, and a scripted server on 127.0.0.1 for the tracking status and remote settings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ComponentCatalog.h"
#include "game/ui/InputScreenMapping.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/WebAnswerPacer.h"
#include "engine/net/WebRequestQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/flow/GameManager.h"
#include "game/services/AdManager.h"
#include "game/stage/Ball.h"
#include "game/stage/GameServiceLocator.h"
#include "platform/admediation/AdMediationSdk.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "platform/review/InAppReviewService.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/platform/ScriptedServer.h"

namespace vorro_test {

// Remote settings as the content server gives them, with the skip offer after one retry.
inline nlohmann::json DefaultSettings() {
    return {{"sheet_name", "a"},           {"test_name", "flow_test"},     {"interstitial_start_count", 3},
            {"interstitial_interval_count", 3}, {"first_review_stage", 3}, {"review_frequency", 4},
            {"show_skip_count", 999}};
}

// Game time kept to the wall clock while a web request is out, as the program's headless runs do.
using WebAnswerPacer = engine::WebAnswerPacer;

class FlowWorld {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    explicit FlowWorld(nlohmann::json settings = DefaultSettings()) {
        for (const char* name : {"VORRO_TRACKING_SERVER", "VORRO_APP_CONFIG", "VORRO_CONTENT_URL",
                                 "VORRO_REMOTE_SETTINGS_URL", "XDG_CONFIG_HOME", "LANG"}) {
            if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
            ::unsetenv(name);
        }
        ::setenv("XDG_CONFIG_HOME", (config.path() / "xdg").c_str(), 1);
        // No dialog: an empty message means no consent is needed here.
        server.On("/apps/tracking/", {200, R"({"country_code":"JP","message":""})"});
        SetSettings(std::move(settings));
    }
    ~FlowWorld() {
        runtime.reset();  // before the server, so it does not wait out open connections
        for (const char* name : {"VORRO_TRACKING_SERVER", "VORRO_CONTENT_URL", "XDG_CONFIG_HOME"}) ::unsetenv(name);
        for (auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

    void SetSettings(nlohmann::json settings) { server.On("/remote-settings", {200, settings.dump()}); }

    // One launch of the program from `scene`; a running one is stopped first.
    void Launch(const std::string& scene = "Consent") {
        runtime.reset();
        ForgetLastRun();
        runtime.emplace();
        auto& app = runtime->application();
        app.version = "1.0.0";
        app.isDevelopmentBuild = dev;
        engine::Log::SetEnabled(false);
        runtime->SetFixedFrameTime(1.0f / 60.0f);
        runtime->Module<WebAnswerPacer>();
        engine::Application::set_persistentDataPath(data.path().string());
        vorro_app::RegisterEverything();
        engine::InitAssets(VORRO_ASSET_DIR);
        runtime->Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(kWidth, kHeight));
        script = runtime->Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
        runtime->Module<engine::UISystem>();
        runtime->Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
        // The test server speaks plain http, which only development builds ask: the consent
        // scene runs as one, and the game from the root scene on as the build under test.
        app.isDevelopmentBuild = true;
        ::setenv("VORRO_TRACKING_SERVER", server.BaseUrl().c_str(), 1);
        runtime->sceneLoaded().Add([this](engine::Scene* s, engine::LoadSceneMode) {
            if (s->name() == "Root") {
                runtime->application().isDevelopmentBuild = dev;
                rootFrame = runtime->time().frameCount;
            }
            loaded.push_back(s->name());
        });
        if (scene != "Consent") app.isDevelopmentBuild = dev;
        auto& ads = vorro_platform::AdMediationSdk::Current();
        ads.set_initDelaySeconds(0.0f);
        ads.set_drawOverlays(false);
        auto behaviour = ads.behaviour();
        behaviour.loadDelaySeconds = 0.0f;
        behaviour.bannerLoadDelaySeconds = 0.0f;
        behaviour.interstitialSeconds = 0.0f;
        behaviour.rewardedSeconds = 0.0f;
        ads.set_behaviour(adsBehaviour ? *adsBehaviour : behaviour);
        vorro_platform::RemoteConfigService::Current().set_settingsUrl(server.Url("/remote-settings"));
        loaded.clear();
        ASSERT_TRUE(runtime->LoadSceneNow(scene));
    }

    // Saved data written before a launch, through the game's own helpers.
    void PrepareSavedData(const std::function<void()>& write) {
        runtime.reset();
        runtime.emplace();
        engine::Application::set_persistentDataPath(data.path().string());
        write();
        runtime.reset();
    }

    engine::Runtime& rt() { return *runtime; }
    long long Frame() { return runtime->time().frameCount; }

    // Frames until `done`, or false after `wallSeconds` of real time (answers over the loopback
    // and the ad stand-in's delays are real time).
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 30.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime->Frame();
        }
        return true;
    }
    void RunSeconds(float seconds) { runtime->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    App::Core::GameManager* Manager() const { return engine::Entik::FindObjectOfType<App::Core::GameManager>(); }
    App::Core::OutGameManager* OutGame() const {
        auto* m = Manager();
        return m ? m->outGameManager() : nullptr;
    }
    static App::Core::PlayingDataManager& Playing() { return *App::Core::PlayingDataManager::I(); }

    // Until stage `stageNo` is prepared and waits for the player's first touch (or, for a retry,
    // has started by itself), with the cover gone.
    bool WaitForStage(int stageNo, double wallSeconds = 30.0) {
        return RunUntil([&] { return StageReady(stageNo); }, wallSeconds);
    }
    bool StageReady(int stageNo) const {
        auto* m = Manager();
        auto* controller = GameServiceLocator::GetGameController();
        if (!m || !controller || Playing().StageNo() != stageNo) return false;
        bool ready = m->WillPlayPending() || controller->ObservableStatus().value() == kInGameStatus::Playing;
        return ready && m->GameController() == controller && !CoverUp();
    }
    bool CoverUp() const {
        auto* cover = engine::Entik::FindObjectOfType<App::Core::SceneTransitionsController>();
        return cover && cover->CoverActive();
    }
    kInGameStatus Status() const {
        auto* controller = GameServiceLocator::GetGameController();
        return controller ? controller->ObservableStatus().value() : kInGameStatus::None;
    }

    // A tap at a screen point over the next two frames.
    void Tap(engine::Vector2 at) {
        long long f = Frame() + 1;
        script->MouseDown(f, at);
        script->MouseUp(f + 1, at);
        runtime->RunFrames(3);
    }
    // A tap on a ball: a touch on the stage, off the screens' buttons, that draws nothing (no
    // line starts on a solid object), so the balls keep hanging until a real stroke.
    void TapStage() {
        engine::Vector2 at{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
        auto balls = engine::Entik::FindObjectsOfType<App::Vorro::Ball>();
        if (const engine::Camera* camera = StageCamera(); camera && !balls.empty())
            at = camera->WorldToScreenPoint(balls.front()->transform()->position()).xy();
        Tap(at);
    }
    // Starts play on a stage that shows its title, with a touch on the stage.
    bool StartPlay() {
        TapStage();
        return RunUntil([&] { return Status() == kInGameStatus::Playing; });
    }
    static engine::Vector2 CenterOf(engine::Component* ui) {
        engine::Vector3 c[4];
        ui->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // The recorded solution of stage `stageNo`, re-stamped to start on the next frame and fitted
    // from the screen it was recorded at to this one. Returns the frame after its last event.
    long long DrawSolution(int stageNo) {
        std::ifstream in(std::string(VORRO_ASSET_DIR) + "/solutions/Stage" + std::to_string(stageNo) + ".input.json");
        auto doc = nlohmann::json::parse(in);
        engine::Vector2 from{doc["screen"][0].get<float>(), doc["screen"][1].get<float>()};
        engine::Vector2 to{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        const engine::Camera* camera = StageCamera();
        long long first = doc["events"][0]["frame"].get<long long>();
        long long start = Frame() + 1, last = start;
        for (auto& e : doc["events"]) {
            long long f = e["frame"].get<long long>() - first + start;
            engine::Vector2 p = App::Core::InputScreenMapping::Map({e["x"].get<float>(), e["y"].get<float>()}, from, to, camera);
            std::string type = e["type"];
            if (type == "mouse_down") script->MouseDown(f, p);
            else if (type == "mouse_move") script->MouseMove(f, p);
            else if (type == "mouse_up") script->MouseUp(f, p);
            last = f;
        }
        return last + 1;
    }
    static const engine::Camera* StageCamera() {
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        for (auto* camera : engine::Entik::FindObjectsOfType<engine::Camera>())
            if (camera->entik()->scene() == active) return camera;
        return engine::Camera::main();
    }

    // A player's habits with the overlays: an ad is closed as soon as its countdown allows, the
    // review card with a click.
    static void DismissOverlays() {
        auto& sdk = vorro_platform::AdMediationSdk::Current();
        if (sdk.isFullscreenShowing() && sdk.showingSecondsLeft() <= 0.0f) sdk.CloseShownAd();
        auto& review = vorro_platform::InAppReviewService::Current();
        if (review.isCardVisible()) review.CloseCard();
    }

    // The custom-event service's records of this launch with that event name.
    static std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& r : vorro_platform::CustomEventService::Current().records())
            if (r.name == name) out.push_back(r.parameters);
        return out;
    }

    bool dev = false;
    std::optional<vorro_platform::AdMediationSdk::Behaviour> adsBehaviour;
    TempFolder data;
    TempFolder config;
    ScriptedServer server;
    std::optional<engine::Runtime> runtime;
    engine::ScriptedInput* script = nullptr;
    std::vector<std::string> loaded;
    long long rootFrame = 0;  // when the root scene loaded

private:
    // A new process starts with fresh playing data; this one keeps its singleton, so the
    // switches a test may have flipped go back to their launch values.
    static void ForgetLastRun() {
        auto& p = Playing();
        p.CancelRetry();
        p.SetStage(0);
        p.set_IsFirstLaunch(false);
        if (p.WithClear()) p.ToggleClearMode();
        if (p.GetNeedBallZoom()) p.ToggleNeedBallZoom();
        if (p.NeedShowFinger()) p.ToggleNeedShowFinger();
        while (p.Location() != App::Core::Define::kLocation::Wood) p.ChangeLocation();
        p.SetNeedBtnResetAppear(false);
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace vorro_test
