/*
 * Stateless float helpers for clamping, blending, stepping and angles, used by the colour, matrix
 * and quaternion code. The blends and angle functions are built on Clamp and Repeat, so a change
 * to those two reaches them as well.
 */
#pragma once
// Scalar helpers with the game's own edge behaviour (Approximately, Clamp, MoveTowards...).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not the rounding step near 1.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Equal within 1e-6 of the larger magnitude, or within 8 times the smallest float near zero.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero. Reversed ends work: (10, 0, 3) gives 0.7.
    static float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    // Lands exactly on the target once within reach; a negative maxDelta moves away from it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Signed shortest difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 10 to 350 the wrapped difference is 340, which becomes -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Zero counts as positive.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

}  // namespace engine
