#pragma once
// The consent scene's component: runs the tracking-consent flow with the game's five privacy
// tools and the ad SDK's app-tracking prompt, then loads the scene named in _NextSceneName.
#include <string>

#include "game/privacy/LauncherBase.h"

namespace App::Core {

class AttSceneManager : public Qv::QvL::LauncherBase {
    VORRO_COMPONENT_NS(AttSceneManager, "App.Core")

public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    std::shared_ptr<Qv::ATT::IAtt> GetAtt() override;
    // Social, design-event analytics, attribution, ad mediation, custom-event analytics.
    std::vector<std::shared_ptr<Qv::PTT::IPrivacyTrackingTool>> GetPrivacyTrackingTools() override;
    void OnInitialized() override;

    const std::string& nextSceneName() const { return _NextSceneName; }

private:
    std::string _NextSceneName;
};

}  // namespace App::Core
