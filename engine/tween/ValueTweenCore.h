#pragma once
// A tween of one value read and written through a getter and a setter.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Interpolation that follows eases past the end points (back and elastic eases overshoot).
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Along the shorter arc, so a rotation never turns the long way round.
Quaternion TweenLerp(Quaternion a, Quaternion b, float t);

template <class V>
class ValueTweenCore final : public TweenCore {
public:
    ValueTweenCore(std::function<V()> getter, std::function<void(V)> setter, V to, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to), duration_(duration > 0.0f ? duration : 0.0f) {}

    // Starts from `from` instead of the value read when the tween starts.
    void SetFrom(V from) {
        from_ = from;
        hasFrom_ = true;
    }
    float Duration() const override { return duration_; }

protected:
    void OnStart() override {
        if (!hasFrom_ && getter_) from_ = getter_();
    }
    void Apply(float e) override {
        if (setter_) setter_(TweenLerp(from_, to_, e));
    }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V from_{};
    V to_;
    bool hasFrom_ = false;
    float duration_;
};

}  // namespace engine::detail
