/*
 * Ties a component to its entik and to the current Runtime. Name, tag and transform are read
 * through the entik, with empty or null answers while there is none; routines, and enabling inside
 * a scene, are handed to the Runtime. The base frame hooks give up the component's place in their
 * phase.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Routines belong to their component, so they stop with it; a component with no live slot (-1)
    // skips this.
    if (Runtime::HasCurrent() && liveIndex_ >= 0) Runtime::Current().StopRoutines(this);
}

void Component::FixedUpdate() {
    if (Runtime::HasCurrent()) Runtime::Current().LeavePhase(this, Runtime::kFixedUpdatePhase);
}

void Component::Update() {
    if (Runtime::HasCurrent()) Runtime::Current().LeavePhase(this, Runtime::kUpdatePhase);
}

void Component::LateUpdate() {
    if (Runtime::HasCurrent()) Runtime::Current().LeavePhase(this, Runtime::kLateUpdatePhase);
}

Transform* Component::transform() const { return entik_ ? entik_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    return entik_ ? entik_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return entik_ ? entik_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return entik_ && entik_->CompareTag(t); }

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    if (entik_ && entik_->IsInWorld()) {
        Runtime::Current().SetComponentEnabled(this, value);
    } else {
        // Outside a scene no hooks run, so the flag alone changes.
        enabled_ = value;
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && entik_ && entik_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Runtime::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Runtime::Current().StopRoutine(handle); }

void Component::StopAllCoroutines() { Runtime::Current().StopRoutines(this); }

void Component::OnRenderImage(RenderTexture&, RenderTexture&) {}

}  // namespace engine
