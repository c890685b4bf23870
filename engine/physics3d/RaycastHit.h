#pragma once
// Where a 3D ray met a collider.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;         // world point of the hit
    Vector3 normal;        // unit surface normal there
    float distance = 0.0f; // from the ray's origin
    int triangleIndex = -1;  // the triangle of a mesh collider that was hit, else -1

    explicit operator bool() const { return collider.get() != nullptr; }
    Rigidbody* rigidbody() const;
    // The hit body's transform, or the collider's when it has no body.
    Transform* transform() const;
};

}  // namespace engine
