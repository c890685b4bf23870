#pragma once
// A handle to a running tween. Tweens are created by the Do... functions (TransformTweens.h,
// ValueTweens.h, ShakeTween.h) and start playing at once: they first advance on the frame after
// the one that created them, in the frame's tween step, by the scaled frame time unless set to
// unscaled time. Setters return the handle, so a tween is set up in one expression:
//
//   _mTween = DoScale(rect, 1.2f, 0.2f).SetEase(Ease::OutBack).OnComplete([this] { Next(); });
//
// Callbacks: on-update after every step's values are written, on-complete once at the end,
// on-kill once when the tween ends for any reason (after on-complete). Setting a callback
// replaces the previous one. A tween stops silently, with no callback at all, once an object it
// writes to or is linked to (SetLink) is destroyed. An empty or finished handle ignores calls.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

template <class Self>
class TweenControls {
public:
    // Seconds to wait before the tween starts (and reads its start values).
    Self& SetDelay(float seconds) {
        if (core_) core_->delay = seconds > 0.0f ? seconds : 0.0f;
        return self();
    }
    Self& SetEase(Ease ease) {
        if (core_) core_->ease = ease;
        return self();
    }
    // Advance by unscaled frame time (true) or by scaled frame time (false, the default).
    Self& SetUnscaled(bool unscaled = true) {
        if (core_) core_->unscaled = unscaled;
        return self();
    }
    // Ties the tween to an object: it stops silently when the object is destroyed.
    Self& SetLink(Object* owner) {
        if (core_) core_->Link(owner);
        return self();
    }
    Self& OnUpdate(std::function<void()> callback) {
        if (core_) core_->onUpdate = std::move(callback);
        return self();
    }
    Self& OnComplete(std::function<void()> callback) {
        if (core_) core_->onComplete = std::move(callback);
        return self();
    }
    Self& OnKill(std::function<void()> callback) {
        if (core_) core_->onKill = std::move(callback);
        return self();
    }

    // Stops the tween. With `complete` it first jumps to its end values and runs on-complete.
    void Kill(bool complete = false) {
        if (!core_ || core_->killed) return;
        if (core_->parent) {
            Log::Warning("Tween.Kill: this tween plays inside a sequence; kill the sequence instead");
            return;
        }
        core_->Kill(complete);
    }

    // Waiting for its delay or playing: neither finished nor killed.
    bool IsActive() const { return core_ && !core_->killed; }
    bool IsComplete() const { return core_ && core_->completed; }
    // Its delay has passed and it has written values.
    bool IsStarted() const { return core_ && core_->started; }
    float Duration(bool includeDelay = true) const {
        if (!core_) return 0.0f;
        return includeDelay ? core_->TotalDuration() : core_->Duration();
    }

    bool valid() const { return core_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    std::shared_ptr<detail::TweenCore> core_;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

}  // namespace engine
