/*
 * Supplies the collider base with a Bullet sphere built from the scaled radius, and marks the
 * shape dirty whenever the centre or radius changes.
 */
#include "engine/physics3d/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {

void SphereCollider::set_center(Vector3 value) {
    center_ = value;
    MarkShapeDirty();
}

void SphereCollider::set_radius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("center", center_);
    r("radius", radius_);
}

btCollisionShape* SphereCollider::CreateShape(Vector3 scale, bool) {
    // Absolute values let a mirrored axis count: radius 0.5 at scale (1, -3, 2) gives 1.5.
    float radius = radius_ * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        Log::Warning(Describe() + ": radius " + std::to_string(radius) + " makes no shape");
        return nullptr;
    }
    return new btSphereShape(radius);
}

}  // namespace engine
