#pragma once
// A shake of a transform's local position around where it stands when the shake starts.
//
// The shake visits vibrato × duration points (at least 2), each in a direction roughly opposite
// the previous one, turned by a random angle of up to `randomness` degrees; each point lies
// within `strength` on every axis, and an axis with strength 0 never moves. With fade-out the
// points shrink linearly to nothing; with snapping the offsets are whole units (rounded toward
// the start, so they stay within the strength). The shake ends where it started. Directions come
// from the engine's seeded random source, so a replayed run shakes the same way.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

Tween DoShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DoShakePosition(Transform* target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);

namespace detail {

class ShakeCore final : public TweenCore {
public:
    ShakeCore(Transform* target, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
              bool fadeOut);
    float Duration() const override { return duration_; }
    // The offsets from the start position that the shake passes through, first and last zero.
    const std::vector<Vector3>& points() const { return points_; }

protected:
    void OnStart() override;
    void Apply(float e) override;

private:
    void BuildPoints();

    Ref<Transform> target_;
    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    Vector3 origin_;
    std::vector<Vector3> points_;
};

}  // namespace detail
}  // namespace engine
