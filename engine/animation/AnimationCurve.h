#pragma once
// One animated value over time: keyframes joined by straight lines or held as steps.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

enum class CurveInterpolation {
    Linear,    // straight line between neighbouring keys
    Constant,  // each key's value holds until the next key (steps; used for active flags)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; equal times keep their order (a jump at that time).
    AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation);

    // Before the first key: its value; after the last: the last value; no keys: 0.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    CurveInterpolation interpolation() const { return interpolation_; }
    // Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
    CurveInterpolation interpolation_ = CurveInterpolation::Linear;
};

}  // namespace engine
