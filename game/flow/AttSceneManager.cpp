/*
 * Supplies LauncherBase with the prompt and the tools it works with, and decides where to go
 * afterwards. Awake hands control to Initialize; OnInitialized then leaves for the scene whose
 * name was filled in through Reflect.
 */
#include "game/flow/AttSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/privacy/EmberAnalyticsPrivacyTrackingTool.h"
#include "game/privacy/FacebookPrivacyTrackingTool.h"
#include "game/privacy/GameAnalyticsPrivacyTrackingTool.h"
#include "game/privacy/MaxAtt.h"
#include "game/privacy/MaxMaxPrivacyTrackingTool.h"
#include "game/privacy/TenjinPrivacyTrackingTool.h"

namespace App::Core {

void AttSceneManager::Reflect(engine::Reflector& r) {
    LauncherBase::Reflect(r);
    r("_NextSceneName", _NextSceneName);
}

void AttSceneManager::Awake() { Initialize(); }

std::shared_ptr<Qv::ATT::IAtt> AttSceneManager::GetAtt() { return std::make_shared<Qv::ATT::MaxAtt>(); }

std::vector<std::shared_ptr<Qv::PTT::IPrivacyTrackingTool>> AttSceneManager::GetPrivacyTrackingTools() {
    // Each call builds new tool objects and passes their shared ownership to the caller, so
    // nothing is kept in this class.
    return {std::make_shared<Qv::PTT::FacebookPrivacyTrackingTool>(),
            std::make_shared<Qv::PTT::GameAnalyticsPrivacyTrackingTool>(),
            std::make_shared<Qv::PTT::TenjinPrivacyTrackingTool>(),
            std::make_shared<Qv::PTT::MaxMaxPrivacyTrackingTool>(),
            std::make_shared<Qv::PTT::EmberAnalyticsPrivacyTrackingTool>()};
}

void AttSceneManager::OnInitialized() {
    // An empty name gives no scene to load, so the flow stops here with a log line instead of
    // requesting a nameless scene.
    if (_NextSceneName.empty()) {
        engine::Log::Error("AttSceneManager: _NextSceneName is empty; staying in the consent scene");
        return;
    }
    engine::SceneManager::LoadScene(_NextSceneName);
}

}  // namespace App::Core
