#pragma once
// The result of a 2D ray cast or ray intersection; reads false when nothing was hit.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;          // world point of the hit
    Vector2 normal;         // surface normal at the hit (for a ray starting inside: minus the direction)
    float distance = 0.0f;  // along the ray, from its origin
    float fraction = 0.0f;  // distance over the cast's length (0 when the length is unlimited)

    explicit operator bool() const { return collider.get() != nullptr; }
    Rigidbody2D* rigidbody() const;
    // The hit body's transform, or the collider's when it has no body.
    Transform* transform() const;
};

}  // namespace engine
