/*
 * Registers the consent components, the button actions and the developer information asset in one
 * call. An action joins a name to a member function, so a button in a scene can call it by that
 * name.
 */
#include "game/privacy/PrivacyComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UIActions.h"
#include "game/privacy/ApproveTrackingButton.h"
#include "game/privacy/DefaultDialog.h"
#include "game/privacy/DialogLink.h"
#include "game/privacy/LauncherBase.h"
#include "game/privacy/PrivacyTrackingDeveloperInfo.h"
#include "game/privacy/UrlParameterHandler.h"

namespace Qv {

void RegisterPrivacyComponents(engine::ComponentRegistry& registry) {
    registry.Register<QvL::LauncherBase>();
    registry.Register<QvL::DefaultDialog>();
    registry.Register<QvL::DialogLink>();
    registry.Register<QvL::ApproveTrackingButton>();
    registry.Register<PTT::UrlParameterHandler>();
    // The dialog's two answers; they set the flags that DefaultDialog::WaitConsent polls.
    engine::UIActions::Register<QvL::DefaultDialog>("OnAgree", &QvL::DefaultDialog::OnAgree);
    engine::UIActions::Register<QvL::DefaultDialog>("OnDisagree", &QvL::DefaultDialog::OnDisagree);
    engine::UIActions::Register<QvL::ApproveTrackingButton>("OnClick", &QvL::ApproveTrackingButton::OnClick);
    PTT::PrivacyTrackingDeveloperInfo::RegisterAsset();
}

}  // namespace Qv
