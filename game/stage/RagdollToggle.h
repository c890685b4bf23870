#pragma once
// Switches a character between its animated pose and a limp ragdoll: limbs kinematic with their
// colliders off and the animator on, or the reverse (never both).
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

namespace App::Core {

class RagdollToggle : public engine::Component {
    VORRO_COMPONENT_NS(RagdollToggle, "App.Core")

public:
    void SetRagdoll(bool enable);
    void RagdollOn() { SetRagdoll(true); }
    void RagdollOff() { SetRagdoll(false); }
    void AddForce(engine::Vector3 force, engine::ForceMode mode);
    // Takes the physics off the figure for good: joints, then limb bodies, then limb colliders.
    void DiscardRagdoll();

    bool isRagdoll() const { return _mIsRagdoll; }
    int limbBodyCount() const { return static_cast<int>(_mRigidbodies.size()); }

    void Reflect(engine::Reflector& r) override { r("_mIsRagdoll", _mIsRagdoll); }
    void Awake() override;

private:
    bool _mIsRagdoll = false;
    engine::Ref<engine::Animator> _mAnimator;
    std::vector<engine::Ref<engine::Rigidbody>> _mRigidbodies;
    std::vector<engine::Ref<engine::Collider>> _mColliders;
};

}  // namespace App::Core
