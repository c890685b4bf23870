/*
 * Each entry into the state gives its animator a new random IdleOffset between 0 and 0.5.
 */
#include "game/stage/BallEyeIdleCycleSetter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace App::Vorro {

void BallEyeIdleCycleSetter::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.SetFloat("IdleOffset", engine::Random::Range(0.0f, 0.5f));
}

}  // namespace App::Vorro
