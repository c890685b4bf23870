#pragma once
// Sets the hand and head goals of the animator beside it on every IK pass: each hand reaches for
// its anchor, the head looks at its anchor; an anchor not set leaves that goal alone.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace App::Core {

class HumanAnimatorIK : public engine::Component {
    VORRO_COMPONENT_NS(HumanAnimatorIK, "App.Core")

public:
    void SetLeftHandAnchor(engine::Transform* anchor) { _leftHandAnchor = engine::Ref<engine::Transform>(anchor); }
    void SetRightHandAnchor(engine::Transform* anchor) { _rightHandAnchor = engine::Ref<engine::Transform>(anchor); }
    void SetHeadAnchor(engine::Transform* anchor) { _headAnchor = engine::Ref<engine::Transform>(anchor); }

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    engine::Ref<engine::Transform> _headAnchor;
    float _Weight = 0.0f;
    float _BodyWeight = 0.0f;
    float _HeadWeight = 0.0f;
    float _EyesWeight = 0.0f;
    float _ClampWeight = 0.0f;
    engine::Ref<engine::Transform> _leftHandAnchor;
    float _WeightLeft = 1.0f;
    engine::Ref<engine::Transform> _rightHandAnchor;
    float _WeightRight = 1.0f;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace App::Core
