/*
 * Holds a box's centre and size and builds its Bullet shape on request; changing either field only
 * marks the shape dirty.
 */
#include "engine/physics3d/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {

void BoxCollider::set_center(Vector3 value) {
    center_ = value;
    MarkShapeDirty();
}

void BoxCollider::set_size(Vector3 value) {
    size_ = value;
    MarkShapeDirty();
}

void BoxCollider::Reflect(Reflector& r) {
    // The base collider's settings come first, then the box's own.
    Collider::Reflect(r);
    r("center", center_);
    r("size", size_);
}

btCollisionShape* BoxCollider::CreateShape(Vector3 scale, bool) {
    // The absolute value lets mirrored scales work: size 3 at scale -2 gives a half extent of 3.
    btVector3 half(std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y), std::fabs(size_.z * scale.z));
    half *= 0.5f;
    float smallest = std::min({half.x(), half.y(), half.z()});
    // Written as a negated test so that NaN fails too; flat and infinite boxes are refused with
    // it.
    if (!(smallest > 0.0f) || !std::isfinite(half.length2())) {
        Log::Warning(Describe() + ": a box of size (" + std::to_string(2 * half.x()) + ", " + std::to_string(2 * half.y()) +
                     ", " + std::to_string(2 * half.z()) + ") makes no shape");
        return nullptr;
    }
    auto* box = new btBoxShape(half);
    // Bullet's margin lies inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(box->getMargin(), 0.5f * smallest));
    return box;
}

}  // namespace engine
