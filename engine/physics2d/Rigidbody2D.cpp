/*
 * Sits between a game object's 2D physics settings and the Box2D body that simulates them.
 * Settings are kept in fields and pushed to the body when there is one, so they can be changed
 * while body_ is null. Motion and mass are read from the body when it exists, and otherwise fall
 * back to the fields, the transform or zero. The physics world module is told to add the body on
 * enable and remove it on disable, and it handles mass, the freeze joint and writing poses back.
 * Queries and forces that depend on mass first sync the world if massDirty_ is set.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Box2DSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {
namespace {

Physics2DWorld& World() { return Runtime::Current().Module<Physics2DWorld>(); }

// A value outside the listed cases is treated as dynamic.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // World() needs a current runtime, and this object may be destroyed after the runtime has
    // gone. FindModule also allows for a runtime that has no physics module, so teardown order
    // does not matter here.
    if (body_ && Runtime::HasCurrent())
        if (auto* world = Runtime::Current().FindModule<Physics2DWorld>()) world->RemoveBody(this);
}

// ---------------------------------------------------------------------------------------------
// Settings

void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    ApplyType();
}

// Passing false gives Dynamic whatever the type was before, so a Static body becomes Dynamic too.
void Rigidbody2D::set_isKinematic(bool value) {
    set_bodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::ApplyType() {
    // Compares with the body's own type, not the field, because set_bodyType has already changed
    // the field.
    if (!body_ || body_->GetType() == ToBox2D(bodyType_)) return;
    body_->SetType(ToBox2D(bodyType_));  // wakes the body; Box2D recomputes its mass
    // Has to follow SetType, whose recomputed mass comes from the fixtures and would otherwise
    // replace the mass set on this component.
    World().ApplyMass(this);
    World().RebuildFreezeJoint(this);
}

void Rigidbody2D::set_simulated(bool value) {
    simulated_ = value;
    outOfWorld_ = false;
    if (body_) body_->SetEnabled(value);
}

// With auto mass the value comes from the body, after a sync if collider changes are still
// waiting. Without a body the stored mass_ is the only figure available, so it is returned even in
// auto mode.
float Rigidbody2D::mass() const {
    if (!useAutoMass_) return mass_;
    if (body_ && massDirty_) World().SyncTransforms();
    return body_ ? body_->GetMass() : mass_;
}

void Rigidbody2D::set_mass(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::Error("Rigidbody2D on '" + name() + "': mass must be above 0; kept " + std::to_string(mass_));
        return;
    }
    // Stored even while auto mass is on; mass() goes on reporting the body's own figure until auto
    // mass is turned off.
    mass_ = value;
    if (body_) World().ApplyMass(this);
}

void Rigidbody2D::set_useAutoMass(bool value) {
    useAutoMass_ = value;
    if (body_) World().ApplyMass(this);
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    if (massDirty_) World().SyncTransforms();
    b2Vec2 c = body_->GetLocalCenter();
    // The parallel axis theorem moves the value to the center of mass. With mass 2, a local center
    // at (3, 0) and 20 from Box2D, the result is 20 - 2 * 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);  // Box2D's is about the origin
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (!body_) return {};
    if (massDirty_) World().SyncTransforms();
    return box2d::From(body_->GetLocalCenter());
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    if (massDirty_) World().SyncTransforms();
    return box2d::From(body_->GetWorldCenter());
}

void Rigidbody2D::set_drag(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("Rigidbody2D on '" + name() + "': drag must be at least 0; kept " + std::to_string(drag_));
        return;
    }
    drag_ = value;
    if (body_) body_->SetLinearDamping(value);
}

void Rigidbody2D::set_angularDrag(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("Rigidbody2D on '" + name() + "': angularDrag must be at least 0; kept " + std::to_string(angularDrag_));
        return;
    }
    angularDrag_ = value;
    if (body_) body_->SetAngularDamping(value);
}

void Rigidbody2D::set_gravityScale(float value) {
    if (!std::isfinite(value)) {
        Log::Error("Rigidbody2D on '" + name() + "': gravityScale must be a number; kept " + std::to_string(gravityScale_));
        return;
    }
    gravityScale_ = value;
    if (body_) {
        body_->SetGravityScale(value);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
        // where it is despite the new pull. Zero and negative scales are accepted.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::set_constraints(RigidbodyConstraints2D value) {
    // The mask drops bits that are not constraints, so a stray value cannot be stored.
    constraints_ = value & RigidbodyConstraints2D::FreezeAll;
    ApplyConstraints();
}

// Changes the rotation bit alone; position constraints already set are kept.
void Rigidbody2D::set_freezeRotation(bool value) {
    int bits = static_cast<int>(constraints_);
    bits = value ? (bits | static_cast<int>(RigidbodyConstraints2D::FreezeRotation))
                 : (bits & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation));
    set_constraints(static_cast<RigidbodyConstraints2D>(bits));
}

void Rigidbody2D::ApplyConstraints() {
    if (!body_) return;
    // Skipped when the flag is unchanged, which avoids a needless mass reset. The freeze joint is
    // rebuilt either way, since the position bits may have changed.
    if (body_->IsFixedRotation() != freezeRotation()) {
        body_->SetFixedRotation(freezeRotation());  // also stops any turning; Box2D recomputes the mass
        World().ApplyMass(this);
    }
    World().RebuildFreezeJoint(this);
}

void Rigidbody2D::set_collisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    // Box2D already sweeps dynamic bodies against static ones; the bullet flag adds sweeping
    // against other moving bodies, at extra cost.
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::set_sleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // Only NeverSleep turns sleeping off, and Box2D then wakes the body at once. The other modes
    // act alike here.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    sharedMaterial_ = std::move(material);  // the colliders pick it up at the next sync
    if (body_)
        for (Collider2D* c : colliders_) World().QueueCollider(c);
}

// ---------------------------------------------------------------------------------------------
// Motion

Vector2 Rigidbody2D::velocity() const { return body_ ? box2d::From(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::set_velocity(Vector2 value) {
    if (!box2d::IsFinite(value)) {
        Log::Error("Rigidbody2D on '" + name() + "': velocity must be finite; ignored");
        return;
    }
    velocity_ = value;
    if (body_) body_->SetLinearVelocity(box2d::To(value));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * Mathf::Rad2Deg;
}

void Rigidbody2D::set_angularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Error("Rigidbody2D on '" + name() + "': angularVelocity must be finite; ignored");
        return;
    }
    // The field holds radians per second while the interface uses degrees: 180 is stored as about
    // 3.14.
    angularVelocity_ = degreesPerSecond * Mathf::Deg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    // Without a body there is no center to turn about, so spin is left out and each point gets the
    // same velocity.
    if (!body_) return velocity_;
    return box2d::From(body_->GetLinearVelocityFromWorldPoint(box2d::To(worldPoint)));
}

Vector2 Rigidbody2D::position() const {
    if (body_) return box2d::From(body_->GetPosition());
    return transform()->position().xy();
}

void Rigidbody2D::set_position(Vector2 value) {
    if (!box2d::IsFinite(value)) {
        Log::Error("Rigidbody2D on '" + name() + "': position must be finite; ignored");
        return;
    }
    if (!body_) {
        Vector3 p = transform()->position();
        // Only x and y belong to 2D physics; z is carried over so that the object keeps its depth.
        transform()->set_position({value.x, value.y, p.z});
        return;
    }
    body_->SetTransform(box2d::To(value), body_->GetAngle());
    // SetTransform does not wake the body, and a sleeping one would not respond to its new
    // surroundings.
    body_->SetAwake(true);
    World().WritePose(this);
    // Comes after the move, because the existing joint was made while the body stood elsewhere.
    if (freezeJoint_) World().RebuildFreezeJoint(this);
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle, so a body that has made two full turns reads 720.
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    return box2d::AngleOf(transform()->rotation()) * Mathf::Rad2Deg;
}

void Rigidbody2D::set_rotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("Rigidbody2D on '" + name() + "': rotation must be finite; ignored");
        return;
    }
    if (!body_) {
        box2d::WritePose(*transform(), transform()->position().xy(), degrees * Mathf::Deg2Rad);
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
    World().WritePose(this);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!box2d::IsFinite(target)) {
        Log::Error("Rigidbody2D on '" + name() + "': MovePosition needs a finite position; ignored");
        return;
    }
    // Only records the target; the body does not move during this call, and a later call replaces
    // the earlier target.
    movePosition_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("Rigidbody2D on '" + name() + "': MoveRotation needs a finite angle; ignored");
        return;
    }
    moveRotation_ = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!box2d::IsFinite(force)) {
        Log::Error("Rigidbody2D on '" + name() + "': AddForce needs a finite force; ignored");
        return;
    }
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    // The body's mass must be the one set before an impulse divides by it.
    if (body_ && massDirty_) World().SyncTransforms();
    if (mode == ForceMode2D::Impulse) {
        // An impulse changes velocity at once by impulse over mass: 6 along x on a mass of 2 adds
        // 3 to x. Without a body the same sum is done on the stored velocity, using mass_.
        if (body_) body_->ApplyLinearImpulseToCenter(box2d::To(force), true);
        else velocity_ += force / mass_;
    } else {
        if (body_) body_->ApplyForceToCenter(box2d::To(force), true);
        else pendingForce_ += force;
    }
}

// Turns the force from the body's axes to world axes, then leaves the checks to AddForce. At 90
// degrees, a local (1, 0) becomes (0, 1).
void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    float angle = body_ ? body_->GetAngle() : box2d::AngleOf(transform()->rotation());
    AddForce(box2d::Rotate(localForce, angle), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!box2d::IsFinite(force) || !box2d::IsFinite(worldPoint)) {
        Log::Error("Rigidbody2D on '" + name() + "': AddForceAtPosition needs finite values; ignored");
        return;
    }
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // With no center of mass to give a lever arm, the force acts as if applied at the center
        // and causes no turning.
        AddForce(force, mode);
        return;
    }
    // The sync matters for more than mass: the center of mass decides how much the force turns the
    // body.
    if (massDirty_) World().SyncTransforms();
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(box2d::To(force), box2d::To(worldPoint), true);
    else body_->ApplyForce(box2d::To(force), box2d::To(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) {
        Log::Error("Rigidbody2D on '" + name() + "': AddTorque needs a finite torque; ignored");
        return;
    }
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        if (mode == ForceMode2D::Force) pendingTorque_ += torque;
        return;
    }
    if (massDirty_) World().SyncTransforms();
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Rigidbody2D::Reflect(Reflector& r) {
    r("bodyType", bodyType_);
    r("simulated", simulated_);
    r("useAutoMass", useAutoMass_);
    r("mass", mass_);
    r("drag", drag_);
    r("angularDrag", angularDrag_);
    r("gravityScale", gravityScale_);
    r("constraints", constraints_);
    r("collisionDetectionMode", collisionDetection_);
    r("sleepMode", sleepMode_);
    r("sharedMaterial", sharedMaterial_);
}

void Rigidbody2D::OnEnable() { World().AddBody(this); }

void Rigidbody2D::OnDisable() { World().RemoveBody(this); }

void Rigidbody2D::OnTransformChanged() {
    // The move is queued for the world to deal with, not applied to the body inside this callback.
    if (body_) World().QueueMovedBody(this);
}

}  // namespace engine
