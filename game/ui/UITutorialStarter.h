#pragma once
// Shows the gesture hint on the first stages: each time its object is shown, the hint appears
// (and plays its "Appeal" animation) while the stage number is at most `LastStageNo`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/OprationTutorialController.h"

namespace App::Core {

class UITutorialStarter : public engine::Component {
    VORRO_COMPONENT_NS(UITutorialStarter, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;

    int LastStageNo = 2;
    OprationTutorialController::kOperationType Type = OprationTutorialController::kOperationType::SwipeToStart;

private:
    engine::Ref<OprationTutorialController> _mTutorial;
};

}  // namespace App::Core
