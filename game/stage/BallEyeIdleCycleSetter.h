#pragma once
// On entering the eye's idle state, offsets its cycle so the eyes of a stage do not blink together.
#include "engine/animation/StateMachineBehaviour.h"

namespace App::Vorro {

class BallEyeIdleCycleSetter : public engine::StateMachineBehaviour {
    VORRO_STATE_BEHAVIOUR_NS(BallEyeIdleCycleSetter, "App.Vorro")

public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

}  // namespace App::Vorro
