/*
 * Keeps a rigid body's settings in its own fields and passes them to a Bullet body while the
 * component is in the physics world. Without a body, motion reads and writes fall back to the
 * stored velocities or the Transform. Setters for mass, gravity, constraints and centre hand over
 * to the world's RefreshBody, while MovePosition and MoveRotation only store a target. Bullet's
 * frame sits at the centre of mass, not at the entik's origin, so the pose methods convert between
 * the two with centerUsed_.
 */
#include "engine/physics3d/Rigidbody.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BulletSupport.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {
namespace {

Physics3DWorld& World() { return Runtime::Current().Module<Physics3DWorld>(); }

// A single NaN in Bullet's state spreads to everything computed from it, so callers return before
// storing anything when this is false.
bool CheckFinite(const Rigidbody& rb, Vector3 v, const char* what) {
    if (bullet::IsFinite(v)) return true;
    Log::Error("Rigidbody on '" + rb.name() + "': " + what + " must be finite; ignored");
    return false;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Both the runtime and the physics module are looked up with a test, as either may be gone at
    // teardown; body_ is then simply freed with the other members.
    if (body_ && Runtime::HasCurrent())
        if (auto* world = Runtime::Current().FindModule<Physics3DWorld>()) world->RemoveBody(this);
}

// Call this before using the centre or the inertia, and test body_ separately: without a body it
// does nothing.
void Rigidbody::EnsureReady() const {
    // Colliders added this frame join before a force or a reading needs the mass and centre.
    if (body_ && shapeDirty_ && Runtime::HasCurrent()) World().SyncTransforms();
}

// ---------------------------------------------------------------------------------------------
// Settings

void Rigidbody::set_mass(float value) {
    // NaN fails every comparison, so value <= 0 alone would let it through. Zero is refused
    // because AddForce divides by the mass.
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::Error("Rigidbody on '" + name() + "': mass must be above 0; kept " + std::to_string(mass_));
        return;
    }
    mass_ = value;
    if (body_) World().RefreshBody(this);
}

void Rigidbody::set_drag(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("Rigidbody on '" + name() + "': drag must be at least 0; kept " + std::to_string(drag_));
        return;
    }
    // Only the field changes, with no RefreshBody: Bullet's own damping is not set from here.
    drag_ = value;
}

void Rigidbody::set_angularDrag(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("Rigidbody on '" + name() + "': angularDrag must be at least 0; kept " + std::to_string(angularDrag_));
        return;
    }
    angularDrag_ = value;
}

void Rigidbody::set_useGravity(bool value) {
    useGravity_ = value;
    if (body_) World().RefreshBody(this);
}

void Rigidbody::set_isKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (body_) World().RefreshBody(this);
}

void Rigidbody::set_constraints(RigidbodyConstraints value) {
    // The mask (126) drops bits that name no axis: 131 becomes 2, FreezePositionX.
    constraints_ = static_cast<RigidbodyConstraints>(static_cast<int>(value) & static_cast<int>(RigidbodyConstraints::FreezeAll));
    if (body_) World().RefreshBody(this);
}

void Rigidbody::set_freezeRotation(bool value) {
    int bits = static_cast<int>(constraints_);
    int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // Position bits survive: 4 becomes 116 when freezing and 4 again when releasing. Releasing
    // also clears a rotation axis that was frozen on its own, so 20 becomes 4.
    set_constraints(static_cast<RigidbodyConstraints>(value ? (bits | rotation) : (bits & ~rotation)));
}

Vector3 Rigidbody::centerOfMass() const {
    EnsureReady();
    // The colliders' centre is known only through the body, so without one an unset centre reads
    // as zero.
    return body_ ? centerUsed_ : customCenterOfMass_.value_or(Vector3::zero());
}

void Rigidbody::set_centerOfMass(Vector3 local) {
    if (!CheckFinite(*this, local, "centerOfMass")) return;
    customCenterOfMass_ = local;
    if (body_) World().RefreshBody(this);
}

void Rigidbody::ResetCenterOfMass() {
    // An empty optional differs from a stored zero: zero pins the centre to the body's origin,
    // empty hands the choice back to the colliders.
    customCenterOfMass_.reset();
    if (body_) World().RefreshBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    EnsureReady();
    if (!body_) return transform()->TransformPoint(centerOfMass());
    return bullet::From(body_->getWorldTransform().getOrigin());
}

// ---------------------------------------------------------------------------------------------
// Motion

Vector3 Rigidbody::velocity() const { return body_ ? bullet::From(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::set_velocity(Vector3 value) {
    if (!CheckFinite(*this, value, "velocity")) return;
    velocity_ = value;
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(bullet::To(value));
        // Bullet does not integrate a sleeping body, so without this the new velocity would wait
        // until something else woke it.
        body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? bullet::From(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::set_angularVelocity(Vector3 value) {
    if (!CheckFinite(*this, value, "angularVelocity")) return;
    angularVelocity_ = value;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(bullet::To(value));
        body_->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform()->position();
    const btTransform& frame = body_->getWorldTransform();
    // Takes the rotated centre offset off Bullet's frame. With centre (0, 1, 0), no rotation and
    // the frame at (5, 3, 0), the origin is (5, 2, 0).
    return bullet::From(frame.getOrigin() - frame.getBasis() * bullet::To(centerUsed_));
}

void Rigidbody::set_position(Vector3 value) {
    if (!CheckFinite(*this, value, "position")) return;
    if (!body_) {
        transform()->set_position(value);
        return;
    }
    // The reverse of position(): the centre offset is applied after the pose, so origin (5, 2, 0)
    // with centre (0, 1, 0) and no rotation puts the frame at (5, 3, 0).
    btTransform frame = bullet::Pose(value, rotation()) * btTransform(btQuaternion::getIdentity(), bullet::To(centerUsed_));
    body_->setWorldTransform(frame);
    // Moved along with the real frame, or Bullet would interpolate from the old place across the
    // teleport.
    body_->setInterpolationWorldTransform(frame);
    body_->activate(true);
    // Refits the broadphase box now; a query made before the next step would otherwise look for
    // the body where it was.
    World().native().updateSingleAabb(body_.get());
    World().WritePose(this);
}

Quaternion Rigidbody::rotation() const {
    if (!body_) return transform()->rotation();
    return bullet::FromQ(body_->getWorldTransform().getRotation());
}

void Rigidbody::set_rotation(Quaternion value) {
    if (!bullet::IsFinite(value)) {
        Log::Error("Rigidbody on '" + name() + "': rotation must be finite; ignored");
        return;
    }
    if (!body_) {
        transform()->set_rotation(value);
        return;
    }
    // position() must be read while the old frame is in place. The body turns about its origin, so
    // the centre swings: with origin (5, 2, 0) and centre (0, 1, 0), a half turn about z moves an
    // unrotated frame from (5, 3, 0) to (5, 1, 0).
    btTransform frame = bullet::Pose(position(), value.normalized()) *
                        btTransform(btQuaternion::getIdentity(), bullet::To(centerUsed_));
    body_->setWorldTransform(frame);
    body_->setInterpolationWorldTransform(frame);
    body_->activate(true);
    World().native().updateSingleAabb(body_.get());
    World().WritePose(this);
}

// Nothing moves here, and a later call before the target is used replaces the earlier one.
void Rigidbody::MovePosition(Vector3 target) {
    if (CheckFinite(*this, target, "MovePosition's target")) movePosition_ = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    if (!bullet::IsFinite(target)) {
        Log::Error("Rigidbody on '" + name() + "': MoveRotation's target must be finite; ignored");
        return;
    }
    moveRotation_ = target.normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForce's force") || isKinematic_) return;
    EnsureReady();
    if (!body_) {
        // Not in the world yet: what acts at once still counts.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        // Force and Acceleration need a step to act over, so without a body they are dropped.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btVector3 f = bullet::To(force);
    // Bullet divides by the mass in both calls, so multiplying first cancels it: with mass 2, an
    // Acceleration of 3 goes in as a force of 6.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    body_->activate(true);
}

// Uses the rotation alone, so the transform's scale does not change the force's strength.
void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForceAtPosition's force") || !CheckFinite(*this, worldPoint, "its point") ||
        isKinematic_)
        return;
    EnsureReady();
    if (!body_) {
        // Without a body there is no inertia to turn against, so the point is ignored and no spin
        // is stored.
        AddForce(force, mode);
        return;
    }
    btVector3 f = bullet::To(force);
    // Bullet wants the point relative to the centre of mass, in world axes. The torque is arm x
    // force: arm (1, 0, 0) with force (0, 10, 0) gives (0, 0, 10).
    btVector3 arm = bullet::To(worldPoint) - body_->getWorldTransform().getOrigin();
    // Scaling by the mass cancels it for the linear part only; the spin still depends on the
    // inertia.
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckFinite(*this, torque, "AddTorque's torque") || isKinematic_) return;
    EnsureReady();
    if (!body_) {
        // An Impulse would need the inertia, which only the body has, so just a VelocityChange can
        // be stored.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    btVector3 t = bullet::To(torque);
    // Acceleration and velocity change ignore the inertia: scale by it first.
    btVector3 inertial = body_->getInvInertiaTensorWorld().inverse() * t;
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inertial); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        // Setting the velocity bypasses the angular factor that Bullet's torque calls apply, so it
        // is multiplied in here; an axis with factor 0 gains no spin.
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor()); break;
    }
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Cleared first, so a body woken later starts from rest instead of resuming its old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Rigidbody::Reflect(Reflector& r) {
    // Velocities and the custom centre of mass are not reflected; only the settings are.
    r("mass", mass_);
    r("drag", drag_);
    r("angularDrag", angularDrag_);
    r("useGravity", useGravity_);
    r("isKinematic", isKinematic_);
    r("constraints", constraints_);
}

void Rigidbody::OnEnable() { World().AddBody(this); }

void Rigidbody::OnDisable() { World().RemoveBody(this); }

}  // namespace engine
