/*
 * Makes the UI layer known to the engine in two steps. Component types go into the registry the
 * caller passes in, and then click handlers and other callable methods go into UIActions, a table
 * reached through static calls, each under a text name. A type that has actions therefore appears
 * in both halves, and a new screen with buttons bound by name needs a line in each.
 */
#include "game/ui/ScreensComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UIActions.h"
#include "game/ui/AdjustResolutionRectTransform.h"
#include "game/ui/BtnPrivacyPolicy.h"
#include "game/ui/BtnSoundView.h"
#include "game/ui/BtnVibeView.h"
#include "game/ui/CameraAdjustFieldOfView.h"
#include "game/ui/CanvasScalePresenter.h"
#include "game/ui/ClickDetector.h"
#include "game/ui/OprationTutorialController.h"
#include "game/ui/OutGameManager.h"
#include "game/ui/SettingsSwitchStore.h"
#include "game/ui/UICoinTextController.h"
#include "game/ui/UILetterCanvas.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UIHintGhost.h"
#include "game/ui/UIStageClearPlacer.h"
#include "game/ui/UIStageMapController.h"
#include "game/ui/UITutorialStarter.h"

// The using-directive stays inside the function, so names from App::Core do not spill into the
// global namespace where this function lives.
void RegisterScreensComponents(engine::ComponentRegistry& registry) {
    using namespace App::Core;
    using engine::UIActions;
    registry.Register<OutGameManager>();
    // The title, play, clear, game-over and offline controllers have no include of their own
    // above; they arrive through OutGameManager.h, which has to keep including them for these
    // lines to compile.
    registry.Register<UITitleController>();
    registry.Register<UIPlayController>();
    registry.Register<UIProgress>();
    registry.Register<UICoinTextController>();
    registry.Register<OprationTutorialController>();
    registry.Register<UITutorialStarter>();
    registry.Register<UILetterCanvas>();
    registry.Register<UILocalizedText>();
    registry.Register<UIStageClearPlacer>();
    registry.Register<UIHintGhost>();
    registry.Register<UIStageMapController>();
    registry.Register<UIClearController>();
    registry.Register<UIGameOverController>();
    registry.Register<UIOfflineModal>();
    registry.Register<ZoLib::AdjustResolutionRectTransform>();
    registry.Register<ZoLib::CameraAdjustFieldOfView>();
    // Declared in the global namespace, unlike its neighbours, hence no ZoLib qualifier.
    registry.Register<CanvasScalePresenter>();
    // The base toggle is registered as well as its two derived buttons. On its own it swaps
    // sprites through Redraw, but its Click does nothing.
    registry.Register<ZoLib::BtnToggleView>();
    registry.Register<ZoLib::BtnSoundView>();
    registry.Register<ZoLib::BtnVibeView>();
    registry.Register<ZoLib::BtnPrivacyPolicy>();
    registry.Register<ZoLib::ClickDetector>();
    registry.Register<ZoLib::SettingsSwitchStore>();

    // The text and the method pointer are independent: renaming a method breaks the build here,
    // but a mistyped string still compiles. Keep the strings stable, since they are what an action
    // is looked up by. BtnToggleView and BtnPrivacyPolicy have no entries because they attach
    // their click handlers in code.
    UIActions::Register<UITitleController>("OnClickStart", &UITitleController::OnClickStart);
    UIActions::Register<UITitleController>("OnClickSkin", &UITitleController::OnClickSkin);
    UIActions::Register<UITitleController>("OnClickMap", &UITitleController::OnClickMap);
    UIActions::Register<UITitleController>("OnClickSettings", &UITitleController::OnClickSettings);
    UIActions::Register<UITitleController>("OnClickSettingsClose", &UITitleController::OnClickSettingsClose);
    UIActions::Register<UIPlayController>("OnClickTitle", &UIPlayController::OnClickTitle);
    UIActions::Register<UIPlayController>("OnClickReset", &UIPlayController::OnClickReset);
    UIActions::Register<UIPlayController>("OnClickSkip", &UIPlayController::OnClickSkip);
    UIActions::Register<UIPlayController>("OnClickHint", &UIPlayController::OnClickHint);
    UIActions::Register<UIStageMapController>("OnClickBack", &UIStageMapController::OnClickBack);
    UIActions::Register<UIGameOverController>("OnClickRetry", &UIGameOverController::OnClickRetry);
    UIActions::Register<UIOfflineModal>("OnClickOk", &UIOfflineModal::OnClickOk);
    // These two are registered under plain method names rather than OnClick names; the type
    // argument tells this Hide apart from the Hide methods of other controllers.
    UIActions::Register<OprationTutorialController>("Appeal", &OprationTutorialController::Appeal);
    UIActions::Register<OprationTutorialController>("Hide", &OprationTutorialController::Hide);
}
