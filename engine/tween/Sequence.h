#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween:
//
//   Sequence seq = Sequence::Create();
//   seq.AppendInterval(delay).Append(DoScale(rect, 1.2f, 0.2f)).Append(DoScale(rect, 1.0f, 0.05f));
//   seq.AppendCallback([this] { Done(); });
//
// A sequence is filled in the frame it is created (it locks when it starts playing); the tweens
// added to it stop playing on their own and follow its time. Each keeps its own delay and ease;
// the sequence's ease (linear unless set) shapes the time of the whole timeline. Tweens that
// start at the same moment are applied in the order they were added, so on the same property
// the one added last wins. If an object a member tween writes to is destroyed, the whole
// sequence stops silently.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(Ease::Linear) {}
    float Duration() const override { return duration_; }

    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> action);
    void InsertCallback(float at, std::function<void()> action);

    size_t childCount() const { return children_.size(); }

protected:
    void Apply(float e) override;
    void OnKilled(bool silent) override;

private:
    struct Child {
        float start;
        std::shared_ptr<TweenCore> tween;
    };
    bool CanAdd(const std::shared_ptr<TweenCore>& tween, const char* operation) const;
    void Place(float start, const std::shared_ptr<TweenCore>& tween);

    std::vector<Child> children_;  // by start time, then in the order added
    float duration_ = 0.0f;
    float lastStart_ = 0.0f;
};

}  // namespace detail

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    // A new, empty sequence, already playing.
    static Sequence Create();

    // At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same start as the tween appended or inserted last.
    Sequence& Join(const Tween& tween);
    // At `at` seconds from the start of the sequence.
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);
    Sequence& InsertCallback(float at, std::function<void()> action);

    // A sequence can be added to another one.
    operator Tween() const { return Tween(core_); }

private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
    detail::SequenceCore* sequence() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

}  // namespace engine
