/*
 * Looks up the body and transform behind a hit; with no collider both are null, and with no body
 * the collider's transform stands in.
 */
#include "engine/physics2d/RaycastHit2D.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    if (Rigidbody2D* body = rigidbody()) return body->transform();
    Collider2D* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
