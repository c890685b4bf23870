#pragma once
// Code attached to an animator state by name in a controller file. Each animator that uses the
// controller gets its own instances, copied from the ones the file describes (fields included).
#include "engine/core/Reflector.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Declares the name a behaviour is registered and written under in controller files.
#define VORRO_STATE_BEHAVIOUR(Type)                                              \
public:                                                                         \
    static constexpr const char* StaticTypeName() { return #Type; }             \
    static constexpr const char* StaticFullName() { return #Type; }             \
    const char* TypeName() const override { return #Type; }

// The same, with the dotted namespace the type is also known by ("App.Vorro.BallEyeIdleCycleSetter").
#define VORRO_STATE_BEHAVIOUR_NS(Type, Namespace)                                \
public:                                                                         \
    static constexpr const char* StaticTypeName() { return #Type; }             \
    static constexpr const char* StaticFullName() { return Namespace "." #Type; } \
    const char* TypeName() const override { return #Type; }

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual const char* TypeName() const = 0;
    // Serialized fields, read from the behaviour's entry in the controller file.
    virtual void Reflect(Reflector&) {}

    // Called by the animator during its evaluation: enter when the state becomes current (before
    // it is sampled), update on every evaluation while it is current, exit when it is left.
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}

    // The field list of any behaviour as one record, for reading and copying fields.
    static const TypeDesc& FieldsType();
};

}  // namespace engine
