/*
 * Steps one tween along its own timeline and ends it at most once. GoTo checks the links, captures
 * start values on the first step past the delay, applies the eased value, then runs on-update and
 * on-complete. Reaching the end sets only completed; killed is set through Kill or StopSilently,
 * which share MarkKilled.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>

namespace engine::detail {

void TweenCore::GoTo(float t) {
    if (killed) return;
    if (!LinksAlive()) {
        StopSilently();
        return;
    }
    float total = TotalDuration();
    if (t + kTweenTimeEpsilon >= total) t = total;
    if (t < delay) return;

    // Only the outermost call clears the flag, so a GoTo nested in a callback leaves it set.
    bool outer = !inGoTo_;
    inGoTo_ = true;
    if (!started) {
        started = true;
        OnStart();
    }
    if (!killed) {
        // A zero duration counts as full progress at once, which also avoids dividing by zero.
        float d = Duration();
        float progress = d > 0.0f ? std::clamp((t - delay) / d, 0.0f, 1.0f) : 1.0f;
        Apply(EvaluateEase(ease, progress));
    }
    // Callbacks run from copies: a callback may replace itself.
    if (!killed && onUpdate) {
        auto cb = onUpdate;
        cb();
    }
    if (!killed && !completed && t >= total) {
        completed = true;
        if (onComplete) {
            auto cb = onComplete;
            cb();
        }
    }
    if (outer) inGoTo_ = false;
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    // A kill from inside this tween's own callbacks cannot jump to the end again.
    if (complete && !completed && !inGoTo_) GoTo(TotalDuration());
    // GoTo may itself have ended the tween, through a callback or a dead link.
    if (killed) return;
    MarkKilled(false);
}

void TweenCore::StopSilently() {
    if (killed) return;
    MarkKilled(true);
}

void TweenCore::MarkKilled(bool silent) {
    // Set before the callbacks, so a Kill from on-kill returns at once instead of recursing.
    killed = true;
    OnKilled(silent);
    if (!silent && onKill) {
        auto cb = onKill;
        cb();
    }
}

void TweenCore::Link(Object* object) {
    if (object) links_.emplace_back(object);
}

void TweenCore::LinkAsset(std::weak_ptr<const void> asset) { assetLinks_.push_back(std::move(asset)); }

bool TweenCore::LinksAlive() const {
    for (auto& r : links_)
        if (!r) return false;
    for (auto& a : assetLinks_)
        if (a.expired()) return false;
    return true;
}

bool TweenCore::IsLinkedTo(const Object* object) const {
    return std::any_of(links_.begin(), links_.end(), [&](const Ref<Object>& r) { return r.get() == object; });
}

}  // namespace engine::detail
