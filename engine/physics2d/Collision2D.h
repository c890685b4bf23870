#pragma once
// What OnCollisionEnter2D/Stay2D/Exit2D receive: the two colliders and bodies of one touching
// pair, its contact points and their relative velocity. Transient: the data belongs to the
// physics step; copy what you need, do not keep a reference.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Entik;
class Rigidbody2D;
class Transform;

namespace detail {
struct ContactPair2D;
class ContactTracker2D;
}  // namespace detail

class Collision2D {
public:
    // The other side of the contact: `collider` is the one that came into contact with this one.
    Collider2D* collider() const { return collider_.get(); }
    Rigidbody2D* rigidbody() const { return rigidbody_.get(); }
    // This side: the collider whose entik receives the callback, and its body.
    Collider2D* otherCollider() const { return otherCollider_.get(); }
    Rigidbody2D* otherRigidbody() const { return otherRigidbody_.get(); }
    // The other side's rigid body entik if it has one, otherwise its collider's entik. Null in
    // OnCollisionExit2D when the other side has been destroyed.
    Entik* entik() const;
    Transform* transform() const;

    // Velocity of the other body relative to this one (other minus this), in units per second.
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    // Every point where the two colliders touch (none in OnCollisionExit2D).
    const std::vector<ContactPoint2D>& contacts() const;
    int contactCount() const { return static_cast<int>(contacts().size()); }
    ContactPoint2D GetContact(int index) const;

private:
    friend class detail::ContactTracker2D;
    Ref<Collider2D> collider_;
    Ref<Collider2D> otherCollider_;
    Ref<Rigidbody2D> rigidbody_;
    Ref<Rigidbody2D> otherRigidbody_;
    Vector2 relativeVelocity_;
    // Stay events read the live contacts only when asked: most handlers never look.
    mutable std::vector<ContactPoint2D> contacts_;
    mutable bool contactsRead_ = true;
    std::shared_ptr<detail::ContactPair2D> livePair_;
};

}  // namespace engine
