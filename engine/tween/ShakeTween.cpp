/*
 * Shakes a transform by drawing a zigzag of offsets once and then sliding along it. When the tween
 * starts, OnStart records the local position and BuildPoints draws the random offsets; after that
 * Apply only interpolates between them, so the same progress gives the same position. The first
 * and last offsets stay zero, which brings the target back to the recorded position at progress 1.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {

namespace {

// A random unit direction that has components only on the axes that may move.
Vector3 RandomDirection(const bool axes[3]) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        Vector3 v = Random::onUnitSphere();
        for (int i = 0; i < 3; ++i)
            if (!axes[i]) v[i] = 0.0f;
        // Zeroing the locked axes can leave almost nothing, such as a vector along y when only x
        // may move. Such a draw is retried, as it has no usable direction.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
    // After eight failed draws, fall back to the first free axis.
    Vector3 v;
    for (int i = 0; i < 3; ++i)
        if (axes[i]) {
            v[i] = 1.0f;
            break;
        }
    return v;
}

// `direction` turned by up to `randomness` degrees, staying on the axes that may move.
Vector3 Turn(Vector3 direction, float randomness, const bool axes[3]) {
    int count = axes[0] + axes[1] + axes[2];
    // With one free axis there is no plane to turn in, so the shake just flips between plus and
    // minus.
    if (count < 2 || randomness <= 0.0f) return direction;
    Vector3 axis;
    if (count == 2) {
        // The turn happens in the plane of the two axes.
        for (int i = 0; i < 3; ++i)
            if (!axes[i]) axis[i] = 1.0f;
    } else {
        // Crossing with a random vector gives a random axis perpendicular to the direction.
        // Near-parallel vectors give no usable axis, so the direction is kept as it is.
        axis = Vector3::Cross(direction, RandomDirection(axes));
        if (axis.sqrMagnitude() < 1e-6f) return direction;
        axis = axis.normalized();
    }
    float angle = Random::Range(-randomness, randomness);
    Vector3 turned = Quaternion::AngleAxis(angle, axis) * direction;
    for (int i = 0; i < 3; ++i)
        if (!axes[i]) turned[i] = 0.0f;
    return turned.sqrMagnitude() > 1e-6f ? turned.normalized() : direction;
}

}  // namespace

ShakeCore::ShakeCore(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut)
    : target_(target),
      duration_(std::max(duration, 0.0f)),
      strength_(std::fabs(strength.x), std::fabs(strength.y), std::fabs(strength.z)),
      vibrato_(vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      snapping_(snapping),
      fadeOut_(fadeOut) {
    Link(target);
}

void ShakeCore::OnStart() {
    if (target_) origin_ = target_->localPosition();
    BuildPoints();
}

void ShakeCore::BuildPoints() {
    // Vibrato 10 over 0.5 seconds gives 5 segments and 6 points; the minimum of 2 segments leaves
    // one moving point between the zero ends.
    int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration_)));
    points_.assign(static_cast<size_t>(segments) + 1, Vector3::zero());
    bool axes[3] = {strength_.x > 0.0f, strength_.y > 0.0f, strength_.z > 0.0f};
    if (!axes[0] && !axes[1] && !axes[2]) return;
    Vector3 direction = RandomDirection(axes);
    for (int k = 1; k < segments; ++k) {
        if (k > 1) direction = Turn(-direction, randomness_, axes);
        // With 5 segments the faded amplitudes are 0.8, 0.6, 0.4 and 0.2.
        float amplitude = fadeOut_ ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
        points_[k] = Vector3::Scale(direction, strength_) * amplitude;
    }
}

void ShakeCore::Apply(float e) {
    if (!target_ || points_.size() < 2) return;
    int segments = static_cast<int>(points_.size()) - 1;
    float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // At e = 1 with 5 segments x is 5, so i is held at 4 and the fraction becomes 1: that lands on
    // the last point without reading past it.
    int i = std::min(static_cast<int>(x), segments - 1);
    Vector3 offset = Vector3::LerpUnclamped(points_[i], points_[i + 1], x - static_cast<float>(i));
    if (snapping_) offset = {std::trunc(offset.x), std::trunc(offset.y), std::trunc(offset.z)};
    target_->set_localPosition(origin_ + offset);
}

}  // namespace detail

Tween DoShakePosition(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    if (!target) {
        Log::Error("DoShakePosition: no target given; nothing shaken");
        return {};
    }
    auto core = std::make_shared<detail::ShakeCore>(target, duration, strength, vibrato, randomness, snapping, fadeOut);
    TweenManager::Get().Add(core);
    return Tween(std::move(core));
}

Tween DoShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DoShakePosition(target, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping,
                           fadeOut);
}

}  // namespace engine
