/*
 * Drives the registered players in two passes per frame: one moves animators and then animations
 * forward, the later one runs the animators' IK. Remove only empties an entry, so the lists may
 * hold empty Refs until a pass ends with Sweep, and each reader has to skip them.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace engine {

template <class T> void AnimationSystem::Sweep(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

void AnimationSystem::OnAfterUpdate() {
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    // Players that join during the walk start next frame.
    size_t count = animators_.size();
    // Walked by index because a hook may call Add, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    count = animations_.size();
    for (size_t i = 0; i < count; ++i) {
        Animation* a = animations_[i].get();
        if (a && a->isActiveAndEnabled()) a->Evaluate(scaled);
    }
    Sweep(animators_);
    Sweep(animations_);
}

void AnimationSystem::OnLateUpdate() {
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->RunIKPasses();
    }
    // Only the animators were walked here; emptied animation entries wait for the next
    // OnAfterUpdate.
    Sweep(animators_);
}

void AnimationSystem::Add(Animator* animator) {
    auto same = [animator](const Ref<Animator>& r) { return r.get() == animator; };
    // A second entry would advance the animator twice per frame. One that was removed and joins
    // again gets a new place at the end.
    if (std::none_of(animators_.begin(), animators_.end(), same)) animators_.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    for (auto& r : animators_)
        if (r.get() == animator) r = nullptr;
}

void AnimationSystem::Add(Animation* animation) {
    auto same = [animation](const Ref<Animation>& r) { return r.get() == animation; };
    if (std::none_of(animations_.begin(), animations_.end(), same)) animations_.emplace_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    for (auto& r : animations_)
        if (r.get() == animation) r = nullptr;
}

size_t AnimationSystem::animatorCount() const {
    // Counts filled entries and not the vector's size, so the result is right even before a sweep.
    return std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return bool(r); });
}

size_t AnimationSystem::animationCount() const {
    return std::count_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& r) { return bool(r); });
}

}  // namespace engine
