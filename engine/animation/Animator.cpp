/*
 * Moves each controller layer through its states, samples the current state's clip and bends limbs
 * towards IK goals. Bind builds the runtime data from the controller, with indices that run
 * parallel to its parameters, layers and states; parameter and state calls go through EnsureBound,
 * so a new controller is picked up at the next use. Play only leaves a request for the next
 * Evaluate. RunIKPasses comes after Evaluate in a frame, and the next Evaluate first undoes its
 * rotations. Hooks may destroy the animator, so a Ref to itself is tested after each one.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorIKSolver.h"
#include "engine/animation/NameHash.h"
#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;

const char* ParameterTypeName(Type type) {
    switch (type) {
        case Type::Float: return "a float";
        case Type::Int: return "an int";
        case Type::Bool: return "a bool";
        case Type::Trigger: return "a trigger";
    }
    return "?";
}

// Seconds per normalized unit: a state without a clip (or with an empty one) counts one second
// per loop, so its exit times still mean something.
float LoopSeconds(const AnimatorState& state) {
    return state.clip && state.clip->length() > 0.0f ? state.clip->length() : 1.0f;
}

}  // namespace

// Only the settings pass through here; parameter values and the current state are runtime data
// that Bind starts afresh.
void Animator::Reflect(Reflector& r) {
    r("controller", controller);
    r("speed", speed);
    r("applyRootMotion", applyRootMotion);
    r("updateMode", updateMode);
}

void Animator::OnEnable() { Runtime::Current().Module<AnimationSystem>().Add(this); }
void Animator::OnDisable() {
    // FindModule can give null, and then there is no list to leave.
    if (auto* system = Runtime::Current().FindModule<AnimationSystem>()) system->Remove(this);
}

int Animator::StringToHash(std::string_view name) { return NameHash(name); }

std::string Animator::Describe() const { return "Animator on '" + (entik() ? entik()->name() : std::string()) + "'"; }

std::string Animator::ControllerLabel() const {
    return bound_ && !bound_->name().empty() ? "controller '" + bound_->name() + "'" : "its controller";
}

// ---------------------------------------------------------------------------------------------
// Binding

void Animator::EnsureBound() const {
    // Lazily, so parameters can be set right after creation; never in the middle of an
    // evaluation, where hooks still walk the old layers.
    if (bound_ == controller || evaluating_) return;
    // Const readers such as GetFloat need the binding as well, so the const is cast away here.
    const_cast<Animator*>(this)->Bind();
}

// Drops what was derived from the previous controller and builds it anew: parameters return to
// their defaults and each layer starts without a state. IK goals and look-at settings are kept. A
// null controller leaves everything empty.
void Animator::Bind() {
    bound_ = controller;
    values_.clear();
    layers_.clear();
    bindings_.clear();
    poseBeforeIK_.clear();
    limbs_ = {};
    head_ = nullptr;
    if (!bound_) return;

    // Pushed in the controller's order, so one index from FindParameter serves both
    // bound_->parameters and values_.
    for (const auto& p : bound_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    auto& registry = StateMachineBehaviourRegistry::Get();
    for (const auto& layer : bound_->layers) {
        LayerRuntime runtime;
        // Each state gets a slot, even without behaviours, so the list can be indexed by state
        // number.
        runtime.behaviours.resize(layer.states.size());
        // Each animator gets its own clones, so data a behaviour keeps is not shared between
        // animators using the same controller. A behaviour that cannot be cloned is left out.
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const auto& b : layer.states[s].behaviours)
                if (auto copy = registry.Clone(*b)) runtime.behaviours[s].push_back(std::move(copy));
        layers_.push_back(std::move(runtime));
    }

    Transform* root = transform();
    const auto& bones = bound_->ikBones;
    for (int g = 0; g < 4; ++g) {
        if (bones.goals[g].empty()) continue;
        // Only the end bone is named; the other two are its parent and grandparent. For a Foot
        // below Shin below Thigh the limb becomes {Thigh, Shin, Foot}. Looking this up once here
        // also keeps the warning from repeating every frame.
        Transform* end = root->Find(bones.goals[g]);
        Transform* middle = end ? end->parent() : nullptr;
        Transform* upper = middle ? middle->parent() : nullptr;
        if (!upper) {
            Log::Warning(Describe() + ": the IK bone '" + bones.goals[g] + "' of " + ControllerLabel() +
                         " is not below it with two parent bones; that goal is not solved");
            continue;
        }
        limbs_[g] = {Ref<Transform>(upper), Ref<Transform>(middle), Ref<Transform>(end)};
    }
    if (!bones.head.empty()) {
        head_ = root->Find(bones.head);
        if (!head_)
            Log::Warning(Describe() + ": the head bone '" + bones.head + "' of " + ControllerLabel() +
                         " is not below it; the look-at is not solved");
    }
}

int Animator::layerCount() const {
    EnsureBound();
    return bound_ ? static_cast<int>(bound_->layers.size()) : 0;
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(int id, std::string_view name, Type type, const char* use, bool triggerReadsAsBool) const {
    // The lookup goes by id alone; the name serves only the messages and is empty when the caller
    // passed an id. Each failure logs one warning and gives -1, which setters treat as "do
    // nothing" and getters as zero or false.
    EnsureBound();
    std::string what = name.empty() ? "with id " + std::to_string(id) : "'" + std::string(name) + "'";
    if (!bound_) {
        Log::Warning(Describe() + ": " + use + ": there is no controller, so no parameter " + what);
        return -1;
    }
    int index = bound_->FindParameter(id);
    if (index < 0) {
        Log::Warning(Describe() + ": " + use + ": " + ControllerLabel() + " has no parameter " + what);
        return -1;
    }
    Type actual = bound_->parameters[index].type;
    // Types must match exactly, with one exception: GetBool may read a trigger. SetBool on a
    // trigger is refused.
    if (actual != type && !(triggerReadsAsBool && actual == Type::Trigger)) {
        Log::Warning(Describe() + ": " + use + ": the parameter " + what + " is " + ParameterTypeName(actual) + ", not " +
                     ParameterTypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParameterIndex(NameHash(name), name, Type::Float, "SetFloat");
    if (i >= 0) values_[i].f = value;
}
void Animator::SetFloat(int id, float value) {
    int i = ParameterIndex(id, {}, Type::Float, "SetFloat");
    if (i >= 0) values_[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(NameHash(name), name, Type::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, {}, Type::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    int i = ParameterIndex(NameHash(name), name, Type::Int, "SetInteger");
    if (i >= 0) values_[i].i = value;
}
void Animator::SetInteger(int id, int value) {
    int i = ParameterIndex(id, {}, Type::Int, "SetInteger");
    if (i >= 0) values_[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(NameHash(name), name, Type::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, {}, Type::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(NameHash(name), name, Type::Bool, "SetBool");
    if (i >= 0) values_[i].b = value;
}
void Animator::SetBool(int id, bool value) {
    int i = ParameterIndex(id, {}, Type::Bool, "SetBool");
    if (i >= 0) values_[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    // The last argument lets this read a trigger that is still waiting to be used.
    int i = ParameterIndex(NameHash(name), name, Type::Bool, "GetBool", true);
    return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, {}, Type::Bool, "GetBool", true);
    return i >= 0 && values_[i].b;
}
void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(NameHash(name), name, Type::Trigger, "SetTrigger");
    // Triggers live in the same field as bools. One stays set over any number of frames until a
    // transition consumes it, ResetTrigger clears it or a new binding replaces the values.
    if (i >= 0) values_[i].b = true;
}
void Animator::SetTrigger(int id) {
    int i = ParameterIndex(id, {}, Type::Trigger, "SetTrigger");
    if (i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(NameHash(name), name, Type::Trigger, "ResetTrigger");
    if (i >= 0) values_[i].b = false;
}
void Animator::ResetTrigger(int id) {
    int i = ParameterIndex(id, {}, Type::Trigger, "ResetTrigger");
    if (i >= 0) values_[i].b = false;
}

// Asks without a warning and without regard to type, for callers that are not sure the parameter
// exists.
bool Animator::HasParameter(std::string_view name) const {
    EnsureBound();
    return bound_ && bound_->FindParameter(NameHash(name)) >= 0;
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayState(NameHash(stateName), stateName, layer, normalizedTime);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayState(stateNameHash, {}, layer, normalizedTime);
}

void Animator::PlayState(int hash, std::string_view name, int layer, float normalizedTime) {
    EnsureBound();
    std::string what = name.empty() ? "with id " + std::to_string(hash) : "'" + std::string(name) + "'";
    int state = -1;
    // A negative layer means "find it": the first layer that has the state wins, and `layer` is
    // overwritten with its index for the request below.
    if (bound_ && layer < 0) {
        for (int l = 0; l < static_cast<int>(bound_->layers.size()) && state < 0; ++l)
            if ((state = bound_->FindState(l, hash)) >= 0) layer = l;
    } else if (bound_) {
        state = bound_->FindState(layer, hash);
    }
    if (state < 0) {
        Log::Error(Describe() + ": Play: no state " + what +
                   (bound_ ? " in " + ControllerLabel() : std::string(" (no controller)")) +
                   (layer >= 0 ? " layer " + std::to_string(layer) : std::string()));
        return;
    }
    // Only a request: the switch and its hooks happen in the next EvaluateLayer, and until then
    // the old state is still reported. A second Play on the same layer before that replaces the
    // first.
    layers_[layer].pendingState = state;
    layers_[layer].pendingNormalizedTime = normalizedTime;
}

float Animator::CycleOffset(const AnimatorState& state) const {
    // The parameter is read on each call, so changing it shifts a state that is already running. A
    // negative index means the fixed offset applies.
    return state.cycleOffsetParameter >= 0 ? values_[state.cycleOffsetParameter].f : state.cycleOffset;
}

AnimatorStateInfo Animator::StateInfo(int layer, int state, float elapsed) const {
    const auto& s = bound_->layers[layer].states[state];
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.clip ? s.clip->length() : 0.0f;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped: the whole part counts finished loops. With an offset of 0.25, 3 seconds into a
    // 2-second clip give 0.25 + 1.5 = 1.75.
    info.normalizedTime = CycleOffset(s) + elapsed / LoopSeconds(s);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureBound();
    if (!bound_ || layer < 0 || layer >= static_cast<int>(bound_->layers.size()) ||
        bound_->layers[layer].states.empty())
        return {};
    const auto& runtime = layers_[layer];
    // Before the first evaluation no state has been entered, so the default state is reported at
    // its start.
    if (runtime.state < 0) return StateInfo(layer, bound_->layers[layer].defaultState, 0.0f);
    return StateInfo(layer, runtime.state, runtime.elapsed);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

void Animator::Evaluate(float deltaTime) {
    // Must come before evaluating_ is set, because EnsureBound refuses to bind while it is.
    EnsureBound();
    if (!bound_) return;
    // Undoes last frame's IK first. A bone the clip does not animate would otherwise keep the
    // solved rotation, and the next solve would add to it.
    RestorePose();
    evaluating_ = true;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer)
        if (!EvaluateLayer(layer, deltaTime * speed)) return;  // destroyed by a hook: touch nothing
    evaluating_ = false;
}

// Runs one frame of a layer: pending Play or first entry, time, at most one transition, update
// hooks, then the clip. Returns false when a hook destroyed the animator; the caller must then not
// touch any member. References into layers_ stay valid throughout, since evaluating_ blocks a new
// binding.
bool Animator::EvaluateLayer(int layer, float deltaTime) {
    const auto& definition = bound_->layers[layer];
    // Without states, defaultState has nothing to index.
    if (definition.states.empty()) return true;
    Ref<Animator> self(this);
    LayerRuntime& runtime = layers_[layer];

    if (runtime.pendingState >= 0) {
        int state = runtime.pendingState;
        // Cleared before the switch, so a Play called from an exit or enter hook is kept for the
        // next frame.
        runtime.pendingState = -1;
        // Play's start time is in normalized units: 0.5 in a 2-second clip becomes 1 second
        // elapsed.
        if (!SwitchState(layer, state, runtime.pendingNormalizedTime * LoopSeconds(definition.states[state])))
            return false;
    } else if (runtime.state < 0) {
        if (!SwitchState(layer, definition.defaultState, 0.0f)) return false;
    }
    // deltaTime already contains the animator's speed, so both speeds multiply: 0.02 s at speed 2
    // in a state of speed 0.5 adds 0.02 s. A state entered just above receives this frame's time
    // as well, whereas one entered by the transition below is shown at its start.
    runtime.elapsed += deltaTime * definition.states[runtime.state].speed;

    if (const auto* transition = FindTransition(layer)) {
        // Before the switch, so a trigger that a hook sets again is not lost.
        Consume(*transition);
        if (!SwitchState(layer, transition->to, 0.0f)) return false;
    }

    // Taken after a possible transition, so a newly entered state gets its OnStateUpdate in the
    // same frame as its OnStateEnter.
    AnimatorStateInfo info = StateInfo(layer, runtime.state, runtime.elapsed);
    for (auto& b : runtime.behaviours[runtime.state]) {
        b->OnStateUpdate(*this, info, layer);
        if (!self) return false;
    }
    Sample(layer);
    return static_cast<bool>(self);
}

// Exit hooks run while the old state is still current and see its final time; enter hooks run with
// the new one in place. Switching to the state already playing runs both and restarts its time.
// Returns false once a hook has destroyed the animator.
bool Animator::SwitchState(int layer, int state, float elapsed) {
    Ref<Animator> self(this);
    LayerRuntime& runtime = layers_[layer];
    // Negative on the first entry after binding: there is nothing to leave.
    if (runtime.state >= 0) {
        AnimatorStateInfo info = StateInfo(layer, runtime.state, runtime.elapsed);
        for (auto& b : runtime.behaviours[runtime.state]) {
            b->OnStateExit(*this, info, layer);
            if (!self) return false;
        }
    }
    runtime.state = state;
    runtime.elapsed = elapsed;
    AnimatorStateInfo info = StateInfo(layer, state, elapsed);
    for (auto& b : runtime.behaviours[state]) {
        b->OnStateEnter(*this, info, layer);
        if (!self) return false;
    }
    return true;
}

const AnimatorStateTransition* Animator::FindTransition(int layer) const {
    const auto& definition = bound_->layers[layer];
    const auto& runtime = layers_[layer];
    const auto& current = definition.states[runtime.state];
    // Any-state transitions come before the state's own, whatever their order in the list; within
    // each group the first that passes wins. Unless canTransitionToSelf is set, one that leads to
    // the current state is skipped, or a bool that stays true would restart the state every frame.
    for (const auto& t : definition.transitions)
        if (t.from == AnimatorStateTransition::kAnyState && (t.canTransitionToSelf || t.to != runtime.state) &&
            Passes(t, runtime, current))
            return &t;
    for (const auto& t : definition.transitions)
        if (t.from == runtime.state && Passes(t, runtime, current)) return &t;
    return nullptr;
}

bool Animator::Passes(const AnimatorStateTransition& transition, const LayerRuntime& runtime,
                      const AnimatorState& state) const {
    // Uses elapsed time without the cycle offset, and once reached it stays reached: an exit time
    // of 0.75 on a 2-second clip holds from 1.5 seconds on, not once per loop. LoopSeconds is
    // above zero, so the division is sound.
    if (transition.hasExitTime && runtime.elapsed / LoopSeconds(state) < transition.exitTime) return false;
    // All conditions must hold. With none, the exit time alone decides, and without that the
    // transition passes at once.
    for (const auto& c : transition.conditions) {
        const ParameterValue& v = values_[c.parameter];
        bool isInt = bound_->parameters[c.parameter].type == Type::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        // Ints are compared as ints, with the threshold's fraction cut off; floats must match
        // exactly.
        bool equal = isInt ? v.i == static_cast<int>(c.threshold) : v.f == c.threshold;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = equal; break;
            case AnimatorConditionMode::NotEqual: holds = !equal; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Consume(const AnimatorStateTransition& transition) {
    // Only triggers tested with If are cleared; bools keep their value. The values are shared by
    // all layers, which run in order, so a trigger used by layer 0 is already gone when layer 1
    // looks for it in the same frame.
    for (const auto& c : transition.conditions)
        if (c.mode == AnimatorConditionMode::If && bound_->parameters[c.parameter].type == Type::Trigger)
            values_[c.parameter].b = false;
}

// One binding per clip, made at first use and kept until the next Bind, so states that play the
// same clip share it.
ClipBinding& Animator::BindingFor(const std::shared_ptr<AnimationClip>& clip) {
    auto it = bindings_.find(clip.get());
    if (it == bindings_.end()) it = bindings_.emplace(clip.get(), ClipBinding(clip, transform(), Describe())).first;
    return it->second;
}

void Animator::Sample(int layer) {
    const auto& runtime = layers_[layer];
    const auto& state = bound_->layers[layer].states[runtime.state];
    // A state without a clip writes nothing and leaves the pose as it is.
    if (!state.clip) return;
    float normalized = StateInfo(layer, runtime.state, runtime.elapsed).normalizedTime;
    // The state's loop flag decides, not the clip's. At 1.75 on a 2-second clip, looping gives
    // 0.75 and samples at 1.5 s; otherwise it is clamped to 1 and holds the end at 2 s.
    float position = state.loop ? Mathf::Repeat(normalized, 1.0f) : Mathf::Clamp01(normalized);
    BindingFor(state.clip).Sample(position * state.clip->length());
}

// ---------------------------------------------------------------------------------------------
// IK

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    // Only stored here; SolveIK reads it when the IK passes run.
    goals_[Index(goal)].positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[Index(goal)].rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    // The braces fill the fields by position, so this order must follow the struct's. Passing the
    // old position back in keeps the target while the weights change.
    lookAt_ = {lookAt_.position,          Mathf::Clamp01(weight),     Mathf::Clamp01(bodyWeight),
               Mathf::Clamp01(headWeight), Mathf::Clamp01(eyesWeight), Mathf::Clamp01(clampWeight)};
}

void Animator::RunIKPasses() {
    EnsureBound();
    if (!bound_) return;
    Ref<Animator> self(this);
    // Keeps a controller assigned inside OnAnimatorIK from rebuilding the layers and limbs during
    // this loop.
    evaluating_ = true;
    for (int layer = 0; layer < static_cast<int>(bound_->layers.size()); ++layer) {
        if (!bound_->layers[layer].ikPass) continue;
        // Hooks may add or remove components: call the ones present when the pass began.
        std::vector<Ref<Component>> listeners;
        for (const auto& c : entik()->components()) listeners.emplace_back(c.get());
        for (auto& listener : listeners) {
            // The Ref is empty if an earlier listener destroyed this component, and one that was
            // disabled meanwhile is skipped as well.
            if (Component* c = listener.get(); c && c->isActiveAndEnabled()) c->OnAnimatorIK(layer);
            if (!self) return;
        }
        SolveIK();
    }
    evaluating_ = false;
}

// Solves for the goals and weights the hooks have just set. The head's share is a product: an
// overall weight of 0.5 and a head weight of 0.8 turn it by 0.4.
void Animator::SolveIK() {
    float headWeight = lookAt_.weight * lookAt_.headWeight;
    bool anything = head_ && headWeight > 0.0f;
    for (int g = 0; g < 4; ++g)
        anything = anything || (limbs_[g][2] && (goals_[g].positionWeight > 0.0f || goals_[g].rotationWeight > 0.0f));
    // With no weight anywhere the bones are neither moved nor recorded.
    if (!anything) return;

    // A second IK layer in the same frame solves again from the animated pose, not on top.
    if (poseBeforeIK_.empty()) {
        // Records all bound bones, including limbs with zero weight now, because a later layer may
        // still solve those.
        for (auto& limb : limbs_)
            for (auto& bone : limb)
                if (bone) poseBeforeIK_.emplace_back(bone, bone->localRotation());
        if (head_) poseBeforeIK_.emplace_back(head_, head_->localRotation());
    } else {
        for (auto& [bone, rotation] : poseBeforeIK_)
            if (bone) bone->set_localRotation(rotation);
    }

    for (int g = 0; g < 4; ++g) {
        Transform* upper = limbs_[g][0];
        Transform* middle = limbs_[g][1];
        Transform* end = limbs_[g][2];
        // Bones found by Bind may have been destroyed since; a limb with a gap is skipped.
        if (!upper || !middle || !end) continue;
        const IKGoal& goal = goals_[g];
        // Position before rotation: turning the upper bones carries the end bone along, so a
        // rotation set first would be lost.
        if (goal.positionWeight > 0.0f)
            AnimatorIKSolver::SolveTwoBone(*upper, *middle, *end, goal.position, goal.positionWeight);
        if (goal.rotationWeight > 0.0f)
            end->set_rotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
    if (Transform* head = head_; head && headWeight > 0.0f)
        AnimatorIKSolver::SolveLookAt(*head, lookAt_.position, headWeight, lookAt_.clampWeight);
}

void Animator::RestorePose() {
    for (auto& [bone, rotation] : poseBeforeIK_)
        if (bone) bone->set_localRotation(rotation);
    // An empty list tells SolveIK that the next solve is the first of its frame and must record
    // the pose again.
    poseBeforeIK_.clear();
}

}  // namespace engine
