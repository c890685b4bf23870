/*
 * Turns a capsule's centre, radius, height and axis into a Bullet capsule in the transform's
 * scale. The setters store a value and mark the shape dirty; CreateShape reads the fields when the
 * world next syncs.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {

void CapsuleCollider::set_center(Vector3 value) {
    center_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::set_radius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::set_height(float value) {
    height_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::set_direction(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error(Describe() + ": direction must be 0 (x), 1 (y) or 2 (z); kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("center", center_);
    r("radius", radius_);
    r("height", height_);
    r("direction", direction_);
}

btCollisionShape* CapsuleCollider::CreateShape(Vector3 scale, bool) {
    // Reflect hands out direction_ without the check in set_direction, so the axis is clamped
    // again before it indexes the scale.
    int axis = std::clamp(direction_, 0, 2);
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The radius takes the larger scale across the axis. Radius 0.5, height 2, axis y and scale
    // (3, 1, 1) give radius 1.5 and a straight part of max(0, 2 - 3) = 0, a sphere.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float radius = radius_ * across;
    float height = height_ * s[axis];
    // The negated comparison also turns away a radius that is not a number.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(height)) {
        Log::Warning(Describe() + ": radius " + std::to_string(radius) + " makes no shape");
        return nullptr;
    }
    float straight = std::max(0.0f, height - 2.0f * radius);  // the part between the caps
    if (axis == 0) return new btCapsuleShapeX(radius, straight);
    if (axis == 2) return new btCapsuleShapeZ(radius, straight);
    return new btCapsuleShape(radius, straight);
}

}  // namespace engine
