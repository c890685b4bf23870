/*
 * Passes scene anchors on to the animator's IK goals. Awake caches the animator found on the same
 * object, and each OnAnimatorIK call then hands it the current weights and anchor positions.
 * Nothing is kept between passes, so a moved anchor or a changed weight shows on the next pass.
 * Without an animator the pass does nothing.
 */
#include "game/stage/HumanAnimatorIK.h"

#include "engine/core/Entik.h"

namespace App::Core {

void HumanAnimatorIK::Reflect(engine::Reflector& r) {
    r("_headAnchor", _headAnchor);
    r("_Weight", _Weight);
    r("_BodyWeight", _BodyWeight);
    r("_HeadWeight", _HeadWeight);
    r("_EyesWeight", _EyesWeight);
    r("_ClampWeight", _ClampWeight);
    r("_leftHandAnchor", _leftHandAnchor);
    r("_WeightLeft", _WeightLeft);
    r("_rightHandAnchor", _rightHandAnchor);
    r("_WeightRight", _WeightRight);
}

// The lookup runs once, so an animator added after Awake is not picked up.
void HumanAnimatorIK::Awake() { _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void HumanAnimatorIK::OnAnimatorIK(int) {
    if (!_animator) return;
    if (_leftHandAnchor) {
        _animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, _WeightLeft);
        _animator->SetIKPosition(engine::AvatarIKGoal::LeftHand, _leftHandAnchor->position());
    }
    if (_rightHandAnchor) {
        _animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, _WeightRight);
        _animator->SetIKPosition(engine::AvatarIKGoal::RightHand, _rightHandAnchor->position());
    }
    if (_headAnchor) {
        _animator->SetLookAtWeight(_Weight, _BodyWeight, _HeadWeight, _EyesWeight, _ClampWeight);
        _animator->SetLookAtPosition(_headAnchor->position());
    }
}

}  // namespace App::Core
