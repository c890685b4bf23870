#pragma once
// The consent scene's component base: it builds the consent controller from the developer
// information and the dialog template set in the scene, asks the subclass for the privacy
// tools and the app-tracking prompt, runs the Launcher and calls OnInitialized exactly once,
// when the flow is complete.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/privacy/IAtt.h"
#include "game/privacy/IPrivacyTrackingTool.h"
#include "game/privacy/PrivacyTrackingDeveloperInfo.h"

namespace Qv::QvL {

class Launcher;

class LauncherBase : public engine::Component {
    VORRO_COMPONENT_NS(LauncherBase, "Qv.QvL")

public:
    LauncherBase();
    ~LauncherBase() override;
    void Reflect(engine::Reflector& r) override;

    // Starts the flow; the subclass calls it when it is created. A second call does nothing.
    void Initialize();

    virtual std::shared_ptr<ATT::IAtt> GetAtt();
    virtual std::vector<std::shared_ptr<PTT::IPrivacyTrackingTool>> GetPrivacyTrackingTools();
    virtual void OnInitialized();

    bool isInitialized() const { return initialized_; }
    const std::shared_ptr<PTT::PrivacyTrackingDeveloperInfo>& developerInfo() const { return _developerInfo; }

protected:
    std::shared_ptr<PTT::PrivacyTrackingDeveloperInfo> _developerInfo;
    engine::Ref<engine::Entik> _dialogTemplate;

private:
    std::unique_ptr<Launcher> launcher_;
    bool initialized_ = false;
};

}  // namespace Qv::QvL
