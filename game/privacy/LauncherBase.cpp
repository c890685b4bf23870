/*
 * Assembles the consent flow from the subclass's tools and prompt and starts it on this component.
 * The base versions give no tools and a prompt that answers false, so a subclass overrides only
 * what it needs.
 */
#include "game/privacy/LauncherBase.h"

#include "engine/core/Log.h"
#include "game/privacy/Launcher.h"
#include "game/privacy/PrivacyTrackingConsent.h"

namespace Qv::QvL {
namespace {

// The prompt of a system without one: answers at once that tracking was not authorised.
class NoAtt : public ATT::IAtt {
public:
    engine::Task<bool> ShowAtt() override { co_return false; }
};

}  // namespace

LauncherBase::LauncherBase() = default;
LauncherBase::~LauncherBase() = default;

void LauncherBase::Reflect(engine::Reflector& r) {
    r("_developerInfo", _developerInfo);
    r("_dialogTemplate", _dialogTemplate);
}

void LauncherBase::Initialize() {
    if (launcher_) return;
    if (!_developerInfo) engine::Log::Error("#QvL: " + name() + " has no developer information; no server is asked");
    auto tools = GetPrivacyTrackingTools();
    auto consent = PrivacyTrackingConsent::Create(std::move(tools), _developerInfo, _dialogTemplate);
    auto att = GetAtt();
    // Stored before the flow starts: a flow that never has to wait calls back before Initialize
    // returns, and launcher_ must be set by then to turn away a repeated call.
    launcher_ = std::make_unique<Launcher>(std::move(att), std::move(consent));
    launcher_->Initialize(*this, [this] {
        // Set first so that an OnInitialized override already sees isInitialized() as true.
        initialized_ = true;
        OnInitialized();
    });
}

std::shared_ptr<ATT::IAtt> LauncherBase::GetAtt() { return std::make_shared<NoAtt>(); }

std::vector<std::shared_ptr<PTT::IPrivacyTrackingTool>> LauncherBase::GetPrivacyTrackingTools() { return {}; }

void LauncherBase::OnInitialized() {}

}  // namespace Qv::QvL
