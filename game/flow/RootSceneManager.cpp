/*
 * Runs start-up as a chain that crosses frames. Start sets up the screen and then either waits for
 * the remote settings or, when they are missing or already loaded, goes straight on to
 * OnRemoteSettingsLoaded. That step reports the settings, sets up the ads and raises
 * _mNeedChangeScene; Update lowers the flag again and calls ShowSplash, which preloads and then
 * loads the launch scene after a delay. Start-up goes on without a settings, analytics or ad
 * manager, but a first launch needs PlayingDataManager.
 */
#include "game/flow/RootSceneManager.h"

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/render/Texture.h"
#include "engine/ui/Screen.h"
#include "game/core/CallAfter.h"
#include "game/data/AppConfigReader.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RemoteSettingsManager.h"
#include "game/data/UserDataHelper.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsEventKey.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParamKey.h"

namespace App::Core {

void RootSceneManager::Start() {
    engine::Application::set_targetFrameRate(60);
    engine::Log::SetEnabled(engine::Application::isDevelopmentBuild());

    engine::Resolution current = engine::Screen::currentResolution();
    // The casts drop the fraction: at 0.8 a 1080 x 1920 screen becomes 864 x 1536. A size that
    // comes out as zero leaves the resolution as it is.
    int width = static_cast<int>(static_cast<float>(current.width) * kResolutionScale);
    int height = static_cast<int>(static_cast<float>(current.height) * kResolutionScale);
    if (width > 0 && height > 0) engine::Screen::SetResolution(width, height, true);

    RemoteSettingsManager* settings = RemoteSettingsManager::I();
    if (!settings) {
        // Nothing would ever finish loading: go on with the built-in defaults.
        engine::Log::Error("RootSceneManager: no RemoteSettingsManager in the loaded scenes; using the defaults");
        OnRemoteSettingsLoaded();
        return;
    }
    if (auto* analytics = ZoLib::AnalyticsManager::I()) analytics->Setup();
    if (settings->DidLoaded()) {
        // A second visit in the same run (the game reloaded with R in a development build):
        // the settings have loaded already and would never report again.
        OnRemoteSettingsLoaded();
        return;
    }
    // The handler holds a Ref and tests it, so a report that comes after this component is gone
    // does nothing.
    engine::Ref<RootSceneManager> self(this);
    settings->delegateDidLoad += [self] {
        if (self) self->OnRemoteSettingsLoaded();
    };
    // Called after the handler is added, so a load that finishes inside Setup is still heard.
    settings->Setup();
}

void RootSceneManager::OnRemoteSettingsLoaded() {
    const std::string& version = engine::Application::version();
    auto* analytics = ZoLib::AnalyticsManager::I();
    if (UserDataHelper::IsFirstLaunch()) {
        // Passes the first launch on to PlayingDataManager before the flag in UserDataHelper is
        // cleared. The version is set only in this branch, so later launches do not overwrite it.
        PlayingDataManager::I()->set_IsFirstLaunch(true);
        UserDataHelper::set_IsFirstLaunch(false);
        if (analytics) analytics->SendEvent(ZoLib::AnalyticsEventKey::DlVersion, ZoLib::AnalyticsParamKey::DlVersion, version);
        UserDataHelper::SetDlVersion(version);
    }
    if (auto* settings = RemoteSettingsManager::I()) {
        std::vector<std::string> keys;
        std::vector<ZoLib::AnalyticsValue> values;
        for (const auto& [key, value] : settings->GetSendAnalyticsSettings()) {
            keys.push_back(key);
            // The visit hands over the value in the type it holds. Both lists grow together, so
            // keys[i] names values[i].
            std::visit([&values](const auto& v) { values.emplace_back(v); }, value);
        }
        if (analytics) {
            analytics->SendEvent(ZoLib::AnalyticsEventKey::RemoteSetting, keys, values);
            analytics->AddCustomDimension(settings->GetTestName(), ZoLib::AnalyticsManager::ABTestName);
        }
    }
    InitializeSdk();
    // Raised last, so the ads have been set up before Update can start the scene change.
    _mNeedChangeScene = true;
}

void RootSceneManager::InitializeSdk() {
    auto* ads = ZoLib::AdManager::I();
    if (!ads) {
        engine::Log::Error("RootSceneManager: no AdManager in the loaded scenes; the game runs without ads");
        return;
    }
    auto* settings = RemoteSettingsManager::I();
    // Both counts are set before Setup is called; without a settings manager they come from
    // DefaultValue.
    ads->set_StartInterstitialCount(settings ? settings->GetInterstitialStartCount()
                                             : ZoLib::DefaultValue::InterstitialStartCount);
    ads->set_IntervalInterstitialCount(settings ? settings->GetInterstitialIntervalCount()
                                                : ZoLib::DefaultValue::InterstitialIntervalCount);
    ads->Setup();
}

void RootSceneManager::Update() {
    if (!_mNeedChangeScene) return;
    // Lowered before the call, so one report gives one splash; left up, it would queue another
    // scene load every frame.
    _mNeedChangeScene = false;
    ShowSplash();
}

void RootSceneManager::Preload() {
    // A prefab that cannot be loaded only costs a warning, and the loop goes on with the next.
    for (const auto& name : _PreloadPrefabs)
        if (!engine::Resources::LoadPrefab(name)) engine::Log::Warning("RootSceneManager: no prefab \"" + name + "\" to preload");
    for (const auto& folder : _PreloadTextureFolders)
        for (const auto& name : engine::Resources::List(folder)) engine::Resources::Load<engine::Texture2D>(name);
}

void RootSceneManager::ShowSplash() {
    Preload();
    // The delay is asked for only after Preload returns, so the loading time comes on top of it.
    // The scene name is read when the delay ends.
    ZoLib::CallAfter(this, kShowSplashDelay, [] {
        std::string scene = ZoLib::AppConfigReader::Instance().Config().LaunchSceneName;
        engine::Trace::Write("launch_scene", {{"name", scene}});
        engine::SceneManager::LoadScene(scene);
    });
}

}  // namespace App::Core
