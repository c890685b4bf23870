/*
 * Sorts keyframes once on construction, then finds the segment around a time by binary search and
 * blends or holds its values.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    // Evaluate's search and duration() both rely on this order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // First key later than `time`: the segment runs from the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (interpolation_ == CurveInterpolation::Constant) return a.value;
    float span = b.time - a.time;
    // Keys (0, 0) and (0.5, 1.2) at time 0.25 give 0 + 1.2 * (0.25 / 0.5) = 0.6.
    return span > 0.0f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

}  // namespace engine
