/*
 * Awake gathers the limb bodies and colliders once, and the other methods work from those lists
 * instead of searching again. Each Ref is tested before use, so a limb destroyed elsewhere is
 * skipped. After DiscardRagdoll the lists are empty: SetRagdoll then switches just the animator,
 * and AddForce does nothing.
 */
#include "game/stage/RagdollToggle.h"

#include "engine/core/Entik.h"
#include "engine/core/Object.h"
#include "engine/physics3d/Joint.h"

namespace App::Core {

void RagdollToggle::Awake() {
    _mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    _mRigidbodies.clear();
    _mColliders.clear();
    // The limbs: every active body and collider below the root, never the root's own.
    for (auto* body : GetComponentsInChildren<engine::Rigidbody>())
        if (body->entik() != entik()) _mRigidbodies.emplace_back(body);
    for (auto* collider : GetComponentsInChildren<engine::Collider>())
        if (collider->entik() != entik()) _mColliders.emplace_back(collider);
    // Must follow the gathering above, since it brings the limbs and animator into line with the
    // stored flag.
    SetRagdoll(_mIsRagdoll);
}

void RagdollToggle::SetRagdoll(bool enable) {
    _mIsRagdoll = enable;
    for (auto& body : _mRigidbodies)
        if (body) body->set_isKinematic(!enable);
    for (auto& collider : _mColliders)
        if (collider) collider->set_enabled(enable);
    if (_mAnimator) _mAnimator->set_enabled(!enable);
}

void RagdollToggle::AddForce(engine::Vector3 force, engine::ForceMode mode) {
    // Each limb body gets the full force, so the total push grows with the number of limbs.
    for (auto& body : _mRigidbodies)
        if (body) body->AddForce(force, mode);
}

void RagdollToggle::DiscardRagdoll() {
    for (auto* joint : GetComponentsInChildren<engine::Joint>(true)) engine::Object::Destroy(joint);
    for (auto& body : _mRigidbodies)
        if (body) engine::Object::Destroy(body.get());
    for (auto& collider : _mColliders)
        if (collider) engine::Object::Destroy(collider.get());
    _mRigidbodies.clear();
    _mColliders.clear();
}

}  // namespace App::Core
