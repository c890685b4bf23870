#pragma once
// Behaviour attached to an entik. Hooks run in the frame order of the runtime (see Runtime.h):
// Awake, OnEnable, Start, FixedUpdate, collisions and triggers, Update, LateUpdate,
// OnAnimatorIK, OnRenderImage, OnDisable, OnDestroy, OnApplicationPause.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"

namespace engine {

class Entik;
class Transform;
class Collision2D;
class Collider2D;
class RenderTexture;

// Declares the type name a component is registered and saved under.
#define VORRO_COMPONENT(Type)                                                   \
public:                                                                         \
    static constexpr const char* StaticTypeName() { return #Type; }             \
    static constexpr const char* StaticFullName() { return #Type; }             \
    const char* TypeName() const override { return #Type; }                     \
    const char* FullTypeName() const override { return #Type; }

// The same, with the dotted namespace the type is known by in logs ("ZoLib.SoundManager").
#define VORRO_COMPONENT_NS(Type, Namespace)                                     \
public:                                                                         \
    static constexpr const char* StaticTypeName() { return #Type; }             \
    static constexpr const char* StaticFullName() { return Namespace "." #Type; } \
    const char* TypeName() const override { return #Type; }                     \
    const char* FullTypeName() const override { return Namespace "." #Type; }

class Component : public Object {
public:
    Component();
    ~Component() override;

    virtual const char* TypeName() const { return "Component"; }
    virtual const char* FullTypeName() const { return TypeName(); }
    // Lists the serialized fields once; scene files, copies and debug prints all use it.
    virtual void Reflect(Reflector&) {}

    Entik* entik() const { return entik_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled, on an entik that is active in the hierarchy and lives in a scene.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it belongs to this component from then on.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Hooks. Collision and render arguments are transient: do not keep references to them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override one of these three leaves that walk of the frame the first
    // time it is called (the base marks it), so idle components cost the frame nothing. An
    // override must not call these bases.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/);
    virtual bool HasRenderImage() const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Entik;
    friend class Runtime;

    Entik* entik_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingStart_ = false;
    int liveIndex_ = -1;          // slot in the runtime's list of live components
    int phaseIndex_[3] = {-1, -1, -1};  // slots in its walks: fixed update, update, late update
};

}  // namespace engine

#include "engine/core/Entik.h"

namespace engine {

template <class T> T* Component::GetComponent() const { return entik_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return entik_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return entik_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return entik_->GetComponentInParent<T>(); }

}  // namespace engine
