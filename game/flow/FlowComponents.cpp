/*
 * Makes the flow's component types known to the registry and binds the debug panel's button
 * handlers to action names. The five component registrations come first, then nine UIActions
 * entries that all point to UIDebugController methods.
 */
#include "game/flow/FlowComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UIActions.h"
#include "game/flow/GameManager.h"
#include "game/flow/RootSceneManager.h"
#include "game/flow/SceneTransitionsController.h"
#include "game/flow/SplashSceneManager.h"
#include "game/ui/UIDebugController.h"

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    using namespace App::Core;
    using engine::UIActions;
    registry.Register<GameManager>();
    registry.Register<SceneTransitionsController>();
    registry.Register<RootSceneManager>();
    registry.Register<SplashSceneManager>();
    registry.Register<UIDebugController>();

    // The string is the name an action is registered under and is separate from the method
    // pointer. Renaming a method therefore leaves its string as it was, and changing the string
    // breaks whatever refers to the action by the old name.
    UIActions::Register<UIDebugController>("OnClickPrev", &UIDebugController::OnClickPrev);
    UIActions::Register<UIDebugController>("OnClickRetry", &UIDebugController::OnClickRetry);
    UIActions::Register<UIDebugController>("OnClickNext", &UIDebugController::OnClickNext);
    UIActions::Register<UIDebugController>("OnClickClear", &UIDebugController::OnClickClear);
    UIActions::Register<UIDebugController>("OnClickGameOver", &UIDebugController::OnClickGameOver);
    UIActions::Register<UIDebugController>("OnClickChangeLocation", &UIDebugController::OnClickChangeLocation);
    UIActions::Register<UIDebugController>("OnClickToggleNeedShowFinger", &UIDebugController::OnClickToggleNeedShowFinger);
    UIActions::Register<UIDebugController>("OnClickToggleClearMode", &UIDebugController::OnClickToggleClearMode);
    UIActions::Register<UIDebugController>("OnClickToggleNeedBallZoom", &UIDebugController::OnClickToggleNeedBallZoom);
}
