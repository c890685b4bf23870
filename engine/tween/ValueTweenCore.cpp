/*
 * Interpolates rotations along the shorter arc, with a normalized lerp for close ones and a slerp
 * otherwise.
 */
#include "engine/tween/ValueTweenCore.h"

#include <algorithm>

namespace engine::detail {

Quaternion TweenLerp(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // q and -q are the same rotation; a negative dot means the longer arc, so one end is flipped.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta), a divisor below, approaches zero.
    if (d > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

}  // namespace engine::detail
