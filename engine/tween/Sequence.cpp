/*
 * Builds a timeline of child tweens and plays it by turning the sequence's own progress into a
 * local time for each child. The Sequence handle forwards to a shared SequenceCore, which is also
 * registered with the TweenManager. Additions are checked by CanAdd and stored by Place, and are
 * accepted only until the sequence starts or is killed; from then on Apply drives the children.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {

// The null test comes first because the later ones dereference the tween. A refused tween leaves
// the timeline unchanged.
bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween, const char* operation) const {
    std::string where = std::string("Sequence.") + operation + ": ";
    if (!tween) {
        Log::Error(where + "no tween given; nothing added");
        return false;
    }
    if (started || killed) {
        Log::Error(where + "the sequence is already playing; nothing added");
        return false;
    }
    if (tween.get() == this) {
        Log::Error(where + "a sequence cannot contain itself");
        return false;
    }
    if (tween->parent) {
        Log::Error(where + "the tween already belongs to a sequence; nothing added");
        return false;
    }
    if (tween->started || tween->killed) {
        Log::Error(where + "the tween has already started or ended; nothing added");
        return false;
    }
    return true;
}

// Children stay sorted by start time. upper_bound puts a new child after those with an equal
// start, so the one added later is applied later. The length only grows: joining a 1 s tween to a
// 2 s one keeps it at 2.
void SequenceCore::Place(float start, const std::shared_ptr<TweenCore>& tween) {
    tween->parent = this;
    auto at = std::upper_bound(children_.begin(), children_.end(), start,
                               [](float s, const Child& c) { return s < c.start; });
    children_.insert(at, Child{start, tween});
    duration_ = std::max(duration_, start + tween->TotalDuration());
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween, "Append")) return false;
    // Read before Place extends duration_. Appending 2 s and then 1 s gives starts 0 and 2 and a
    // length of 3; joining 3 s now starts at 2 as well and stretches the length to 5.
    lastStart_ = duration_;
    Place(duration_, tween);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween, "Join")) return false;
    Place(lastStart_, tween);
    return true;
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanAdd(tween, "Insert")) return false;
    at = std::max(at, 0.0f);
    lastStart_ = at;
    Place(at, tween);
    return true;
}

void SequenceCore::AppendInterval(float seconds) {
    if (started || killed) {
        Log::Error("Sequence.AppendInterval: the sequence is already playing; nothing added");
        return;
    }
    // lastStart_ stays put, so a Join after an interval still lines up with the previous tween,
    // not with the end of the gap.
    if (seconds > 0.0f) duration_ += seconds;
}

void SequenceCore::AppendCallback(std::function<void()> action) { InsertCallback(duration_, std::move(action)); }

void SequenceCore::InsertCallback(float at, std::function<void()> action) {
    auto callback = std::make_shared<CallbackCore>(std::move(action));
    if (!CanAdd(callback, "InsertCallback")) return;
    // Leaves lastStart_ alone, so a later Join ignores callbacks.
    Place(std::max(at, 0.0f), callback);
}

void SequenceCore::Apply(float e) {
    // Eases that overshoot are held at the ends: with a length of 4, progress 1.1 gives 4, not
    // 4.4.
    float time = std::clamp(e * duration_, 0.0f, duration_);
    for (auto& child : children_) {
        // Tested before each child, so if driving one ends the sequence, the rest are left
        // untouched.
        if (killed) return;
        TweenCore& tween = *child.tween;
        if (tween.killed) continue;
        float local = time - child.start;
        // Sorted order is not used to stop early. A start missed by less than the tolerance counts
        // as reached, and the line below lifts the small negative time to 0.
        if (local < -kTweenTimeEpsilon) continue;  // not reached yet
        local = std::max(local, 0.0f);
        // A finished member keeps its end values; writing them again would override the members
        // that follow it on the same property.
        if (tween.completed && local + kTweenTimeEpsilon >= tween.TotalDuration()) continue;
        // One child with a dead link ends the whole sequence, not just that child.
        if (!tween.LinksAlive()) {
            StopSilently();
            return;
        }
        tween.GoTo(local);
    }
}

// Passes the end on to children still alive, in the same silent or ordinary manner.
void SequenceCore::OnKilled(bool silent) {
    for (auto& child : children_) {
        TweenCore& tween = *child.tween;
        if (tween.killed) continue;
        if (silent) tween.StopSilently();
        else tween.Kill(false);
    }
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenControls(std::move(core)) {}

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Registration comes first because the return below moves core into the handle.
    TweenManager::Get().Add(core);
    return Sequence(std::move(core));
}

Sequence& Sequence::Append(const Tween& tween) {
    // An empty handle ignores the call, and a refused tween is only logged; either way the chain
    // continues.
    if (core_) sequence()->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) sequence()->Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (core_) sequence()->Insert(at, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) sequence()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    if (core_) sequence()->AppendCallback(std::move(action));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> action) {
    if (core_) sequence()->InsertCallback(at, std::move(action));
    return *this;
}

}  // namespace engine
