/*
 * Keeps the list of playing tweens and advances it on each OnAfterUpdate. Tweens that are killed
 * or have a parent are skipped and then pruned, so members of a sequence are not advanced here.
 * The loops that run callbacks work on a copy of the list, whose shared pointers also keep the
 * tweens alive meanwhile.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

TweenManager& TweenManager::Get() { return Runtime::Current().Module<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (!tween) return;
    tween->createdFrame = Runtime::Current().time().frameCount;
    tweens_.push_back(std::move(tween));
}

void TweenManager::OnAfterUpdate() {
    auto& time = Runtime::Current().time();
    // A snapshot: callbacks may create and kill tweens while this runs.
    auto playing = tweens_;
    for (auto& tween : playing) {
        // Checked at each turn, since a callback earlier in this loop may have killed the tween.
        if (tween->killed || tween->parent) continue;
        if (tween->createdFrame >= time.frameCount) continue;
        tween->elapsed += tween->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        tween->GoTo(static_cast<float>(tween->elapsed));
        // Completion alone does not end a tween; this kill runs on-kill, after GoTo has run
        // on-complete.
        if (tween->completed && !tween->killed) tween->Kill(false);
    }
    Prune();
}

int TweenManager::KillAll(bool complete) {
    auto playing = tweens_;
    int n = 0;
    for (auto& tween : playing) {
        if (tween->killed || tween->parent) continue;
        tween->Kill(complete);
        ++n;
    }
    Prune();
    return n;
}

int TweenManager::Kill(const Object* object, bool complete) {
    if (!object) return 0;
    auto playing = tweens_;
    int n = 0;
    for (auto& tween : playing) {
        if (tween->killed || tween->parent || !tween->IsLinkedTo(object)) continue;
        tween->Kill(complete);
        ++n;
    }
    Prune();
    return n;
}

size_t TweenManager::playingCount() const {
    // Counted by condition, not by list size: killed or adopted tweens can stay listed until the
    // next prune.
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->parent; }));
}

void TweenManager::Prune() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed || t->parent; }),
                  tweens_.end());
}

}  // namespace engine
