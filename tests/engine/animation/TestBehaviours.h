#pragma once
// State behaviours and a component the animator tests attach to count and steer what happens.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::testing {

// Counts its hooks; on entering it may set a float parameter or destroy the animator's entik.
class CountingBehaviour : public StateMachineBehaviour {
    VORRO_STATE_BEHAVIOUR(CountingBehaviour)
public:
    std::string setOnEnter;  // float parameter to set when the state is entered
    float value = 0.0f;
    bool destroyOnEnter = false;

    int enters = 0, updates = 0, exits = 0;
    float enteredAt = -1.0f;  // normalized time passed to the enter hook

    void Reflect(Reflector& r) override {
        r("setOnEnter", setOnEnter);
        r("value", value);
        r("destroyOnEnter", destroyOnEnter);
    }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) override {
        ++enters;
        enteredAt = info.normalizedTime;
        if (!setOnEnter.empty()) animator.SetFloat(setOnEnter, value);
        if (destroyOnEnter) Object::DestroyImmediate(animator.entik());
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

// Records the layers of the IK passes it receives and, like a character's hand and head
// controller, sets goals from fields.
class IKListener : public Component {
    VORRO_COMPONENT(IKListener)
public:
    std::vector<int> layers;
    bool setGoals = false;
    Vector3 handTarget;
    float handWeight = 1.0f;
    Vector3 lookTarget;
    float lookClamp = 0.0f;

    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        if (!setGoals) return;
        auto* animator = GetComponent<Animator>();
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, handWeight);
        animator->SetIKPosition(AvatarIKGoal::RightHand, handTarget);
        animator->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, lookClamp);
        animator->SetLookAtPosition(lookTarget);
    }
};

inline void RegisterTestBehaviours() { StateMachineBehaviourRegistry::Get().Register<CountingBehaviour>(); }

}  // namespace engine::testing
