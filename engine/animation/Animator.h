#pragma once
// Plays an AnimatorController on its entik: parameters, one current state per layer, state
// behaviours, and an IK pass that calls OnAnimatorIK on the entik's components and then moves
// the limbs and head the controller names toward the goals set here. AnimationSystem evaluates
// every active animator once per frame (after Update) and runs the IK passes after LateUpdate.
//
// Parameters live on the animator, not the controller: each copy of a prefab has its own. Run-time
// state (parameters, current states, IK goals) is never serialized, so Instantiate starts fresh.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace engine

template <> struct engine::EnumNames<engine::AnimatorUpdateMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Normal", "UnscaledTime"};
};

namespace engine {

class Animator : public Component {
    VORRO_COMPONENT(Animator)

public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;            // multiplies every state's speed
    bool applyRootMotion = false;  // kept for scene files; clips move bones, never the root's owner
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    static int StringToHash(std::string_view name);

    // Parameters, by name or by StringToHash id. An unknown name or a parameter of another type
    // gives a warning and changes nothing (reads give 0 or false).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Reads bools and triggers (a set trigger reads true until a transition consumes it).
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const;

    // Switches `layer` (-1: the first layer that has the state) to the state at the next
    // evaluation, `normalizedTime` loops into it. An unknown state logs an error.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);
    // The current state of `layer`; before the first evaluation, its default state at time 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Always false: transitions switch at once.
    bool IsInTransition(int /*layer*/) const { return false; }
    int layerCount() const;

    // IK goals, read by the solver after the IK pass. They keep their values until set again;
    // weights are clamped to 0..1.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { goals_[Index(goal)].position = position; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { goals_[Index(goal)].rotation = rotation; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
    // Only the overall and head weights turn the head bone; the body and eye weights are kept for
    // callers but there are no body or eye bones to move.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    float lookAtWeight() const { return lookAt_.weight; }
    float lookAtHeadWeight() const { return lookAt_.headWeight; }
    Vector3 lookAtPosition() const { return lookAt_.position; }

    // The first state behaviour of type T on this animator's states, or null.
    template <class T> T* GetBehaviour() const {
        EnsureBound();
        for (auto& layer : layers_)
            for (auto& state : layer.behaviours)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

private:
    friend class AnimationSystem;

    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerRuntime {
        int state = -1;         // -1 until the first evaluation enters the default state
        float elapsed = 0.0f;   // seconds of clip time since the state was entered
        int pendingState = -1;  // from Play, taken at the next evaluation
        float pendingNormalizedTime = 0.0f;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAt {
        Vector3 position;
        float weight = 0.0f, bodyWeight = 0.0f, headWeight = 1.0f, eyesWeight = 0.0f, clampWeight = 0.5f;
    };

    static int Index(AvatarIKGoal goal) { return static_cast<int>(goal); }

    // Called by AnimationSystem.
    void Evaluate(float deltaTime);
    void RunIKPasses();

    // Rebuilds the run-time state when the controller field has changed (not while evaluating).
    void EnsureBound() const;
    std::string Describe() const;
    std::string ControllerLabel() const;  // "controller 'Animators/Eye'"
    void Bind();
    // The parameter's index, or -1 after a warning naming `use`; `name` (when known) is used in
    // the warning instead of the id.
    int ParameterIndex(int id, std::string_view name, AnimatorControllerParameterType type, const char* use,
                       bool triggerReadsAsBool = false) const;
    void PlayState(int hash, std::string_view name, int layer, float normalizedTime);
    bool EvaluateLayer(int layer, float deltaTime);
    bool SwitchState(int layer, int state, float elapsed);
    const AnimatorStateTransition* FindTransition(int layer) const;
    bool Passes(const AnimatorStateTransition& transition, const LayerRuntime& runtime, const AnimatorState& state) const;
    void Consume(const AnimatorStateTransition& transition);
    AnimatorStateInfo StateInfo(int layer, int state, float elapsed) const;
    float CycleOffset(const AnimatorState& state) const;
    ClipBinding& BindingFor(const std::shared_ptr<AnimationClip>& clip);
    void Sample(int layer);
    void SolveIK();
    void RestorePose();

    std::shared_ptr<AnimatorController> bound_;
    std::vector<ParameterValue> values_;
    std::vector<LayerRuntime> layers_;
    std::map<const AnimationClip*, ClipBinding> bindings_;
    bool evaluating_ = false;

    std::array<IKGoal, 4> goals_;
    LookAt lookAt_;
    std::array<std::array<Ref<Transform>, 3>, 4> limbs_;  // upper, middle, end per goal
    Ref<Transform> head_;
    // Local rotations of the IK bones before the solver moved them: restored before the next
    // evaluation, so each solve starts from the animated pose rather than the last solution.
    std::vector<std::pair<Ref<Transform>, Quaternion>> poseBeforeIK_;
};

}  // namespace engine
