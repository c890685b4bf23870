#pragma once
// Runs every active Animator and Animation once per frame: clips and state machines after Update
// and the routines (so a trigger set in Update shows in the same frame), the animators' IK passes
// after LateUpdate. Animators in UnscaledTime mode advance by unscaled frame time.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public EngineModule {
public:
    // After the tweens of the same phase: an animated property is the clip's, whatever a tween
    // wrote to it earlier in the frame.
    int Order() const override { return 100; }
    void OnAfterUpdate() override;
    void OnLateUpdate() override;

    // Components join while enabled and active (their OnEnable and OnDisable call these).
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);

    size_t animatorCount() const;
    size_t animationCount() const;

private:
    // Entries are cleared rather than erased while a pass walks the lists (a hook may disable or
    // destroy another player), and swept after it.
    template <class T> static void Sweep(std::vector<Ref<T>>& list);

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
