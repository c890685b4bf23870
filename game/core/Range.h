/*
 * Pairs two float bounds with clamping, random drawing and reflection of both.
 */
#pragma once
// A closed float interval [min, max].
#include "engine/core/Reflector.h"

namespace ZoLib {

struct Range {
    float min = 0.0f;
    float max = 0.0f;

    Range() = default;
    Range(float minimum, float maximum) : min(minimum), max(maximum) {}
    // Both comparisons fail for NaN, so it comes back unchanged.
    float GetValue(float v) const { return v < min ? min : (v > max ? max : v); }
    float GetRandom() const;
    void Reflect(engine::Reflector& r) {
        r("min", min);
        r("max", max);
    }
};

}  // namespace ZoLib
