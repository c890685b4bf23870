/*
 * Looks up a hit's body and transform through its collider at each call; both are null without a
 * collider.
 */
#include "engine/physics3d/RaycastHit.h"

#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // An attached body's transform takes precedence over the collider's own.
    if (Rigidbody* body = rigidbody()) return body->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
