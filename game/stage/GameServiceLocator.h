#pragma once
// Where a stage scene's controller announces itself to whoever drives the stage.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/IInGameController.h"

struct GameServiceLocator {
    // The last controller that registered (null once its stage scene is gone).
    static inline engine::Ref<IInGameController> _mGameController;
    // Raised each time a controller registers.
    static inline engine::Event<> OnLocatedGameController;

    static void LocateGameController(IInGameController* controller) {
        _mGameController = controller;
        if (OnLocatedGameController) OnLocatedGameController();
    }
    static IInGameController* GetGameController() { return _mGameController.get(); }
};
