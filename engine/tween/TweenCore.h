#pragma once
// The state behind a tween handle: its timeline, ease, callbacks and the objects it depends on.
// Game code uses the handles (Tween.h, Sequence.h); this is shared by the tween kinds.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

class SequenceCore;

// Times closer than this to a tween's end count as its end: frame times summed in floats never
// land exactly on a duration.
inline constexpr float kTweenTimeEpsilon = 1e-5f;

class TweenCore {
public:
    explicit TweenCore(Ease initialEase = kDefaultEase) : ease(initialEase) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Length of the animated part, without the delay.
    virtual float Duration() const = 0;
    float TotalDuration() const { return delay + Duration(); }

    // Puts the tween at time t of its own timeline (0 is its creation, TotalDuration() its end):
    // captures the start values when the delay has passed, applies the values for t, runs
    // on-update, and on-complete when t reaches the end.
    void GoTo(float t);
    // Ends the tween, first jumping to its end (with its callbacks) when `complete`; runs on-kill.
    void Kill(bool complete);
    // Ends the tween without any callback: something it depends on is gone.
    void StopSilently();

    void Link(Object* object);
    void LinkAsset(std::weak_ptr<const void> asset);
    // Every object and asset it writes to or was linked to still exists.
    bool LinksAlive() const;
    bool IsLinkedTo(const Object* object) const;

    float delay = 0.0f;
    Ease ease;
    bool unscaled = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Top-level play state, kept by the manager.
    double elapsed = 0.0;
    long long createdFrame = 0;
    SequenceCore* parent = nullptr;  // set while the tween plays inside a sequence

    bool started = false;
    bool completed = false;
    bool killed = false;

protected:
    // Reads the values it starts from (once, when its delay has passed).
    virtual void OnStart() {}
    // Writes the values for eased progress e (0 at the start, 1 at the end).
    virtual void Apply(float e) = 0;
    virtual void OnKilled(bool /*silent*/) {}

private:
    void MarkKilled(bool silent);

    std::vector<Ref<Object>> links_;
    std::vector<std::weak_ptr<const void>> assetLinks_;
    bool inGoTo_ = false;
};

// Runs one action when its time is reached (sequence callbacks).
class CallbackCore final : public TweenCore {
public:
    explicit CallbackCore(std::function<void()> action) : TweenCore(Ease::Linear) { onComplete = std::move(action); }
    float Duration() const override { return 0.0f; }

protected:
    void Apply(float) override {}
};

}  // namespace engine::detail
