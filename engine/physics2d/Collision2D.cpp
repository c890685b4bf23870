/*
 * Answers questions about one touching pair from references that may have gone null. Contact
 * points are read from the live pair on first request and cached, so later calls return the same
 * list.
 */
#include "engine/physics2d/Collision2D.h"

#include "engine/core/Entik.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactTracker2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

Entik* Collision2D::entik() const {
    if (Rigidbody2D* body = rigidbody_.get()) return body->entik();
    if (Collider2D* c = collider_.get()) return c->entik();
    return nullptr;
}

Transform* Collision2D::transform() const {
    Entik* e = entik();
    return e ? e->transform() : nullptr;
}

const std::vector<ContactPoint2D>& Collision2D::contacts() const {
    if (!contactsRead_) {
        // Set before reading, so a pair without points is not read again.
        contactsRead_ = true;
        if (livePair_ && otherCollider_) detail::ContactTracker2D::ReadPoints(*livePair_, otherCollider_.get(), contacts_);
    }
    return contacts_;
}

// An index out of range, negative included, yields a default point with zero separation.
ContactPoint2D Collision2D::GetContact(int index) const {
    const auto& all = contacts();
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    return all[static_cast<size_t>(index)];
}

}  // namespace engine
