#pragma once
// A 2D rigid body on Box2D. The body's pose is written to the Transform after every physics
// step; a transform moved by code moves the body (a teleport) before the next step or query.
// Settings may be changed at any time, also before the body is in the world (Awake of another
// component); they apply as soon as it is.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflector.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class Physics2DWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

// Bit flags; combine with |.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

template <> struct EnumNames<RigidbodyType2D> {
    static constexpr RigidbodyType2D first = RigidbodyType2D::Dynamic;
    static constexpr const char* names[] = {"Dynamic", "Kinematic", "Static"};
};
template <> struct EnumNames<CollisionDetectionMode2D> {
    static constexpr CollisionDetectionMode2D first = CollisionDetectionMode2D::Discrete;
    static constexpr const char* names[] = {"Discrete", "Continuous"};
};
template <> struct EnumNames<RigidbodySleepMode2D> {
    static constexpr RigidbodySleepMode2D first = RigidbodySleepMode2D::NeverSleep;
    static constexpr const char* names[] = {"NeverSleep", "StartAwake", "StartAsleep"};
};

class Rigidbody2D final : public Component, public TransformWatcher {
    VORRO_COMPONENT(Rigidbody2D)

public:
    ~Rigidbody2D() override;

    // Dynamic bodies obey forces and collisions; kinematic ones move only by their velocity and
    // push dynamic ones; static ones never move.
    RigidbodyType2D bodyType() const { return bodyType_; }
    void set_bodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void set_isKinematic(bool value);
    // A body that is not simulated takes part in nothing (no motion, contacts or queries).
    bool simulated() const { return simulated_; }
    void set_simulated(bool value);

    // Mass in kilograms; the colliders' shapes give its distribution. With useAutoMass the
    // mass is the colliders' area times their density instead.
    float mass() const;
    void set_mass(float value);
    bool useAutoMass() const { return useAutoMass_; }
    void set_useAutoMass(bool value);
    // Rotational inertia about the centre of mass (kg m^2), and that centre (local, world).
    float inertia() const;
    Vector2 centerOfMass() const;
    Vector2 worldCenterOfMass() const;

    // Linear and angular damping (per second).
    float drag() const { return drag_; }
    void set_drag(float value);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float value);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints2D value);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void set_freezeRotation(bool value);
    // Continuous detection keeps fast bodies from tunnelling through other moving bodies.
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void set_collisionDetectionMode(CollisionDetectionMode2D mode);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void set_sleepMode(RigidbodySleepMode2D mode);
    // Material for the attached colliders that have none of their own.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    void set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    // Linear velocity (units per second) and angular velocity (degrees per second).
    Vector2 velocity() const;
    void set_velocity(Vector2 value);
    float angularVelocity() const;
    void set_angularVelocity(float degreesPerSecond);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    // The body's pose (world x and y, rotation about z in degrees). Setting one teleports the
    // body and its transform at once.
    Vector2 position() const;
    void set_position(Vector2 value);
    float rotation() const;
    void set_rotation(float degrees);
    // Moves the body to the pose during the next step, with the velocity that gets it there, so
    // a kinematic body pushes what lies in its way.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    // Force: acts during the next step (newtons). Impulse: changes the velocity at once (N s).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    // Stopped far outside the world (beyond every static and kinematic shape) until code moves it.
    // The event fires once each time that happens, after the step, when its owner may deactivate it.
    bool outOfWorld() const { return outOfWorld_; }
    Event<>& leftTheWorld() { return leftTheWorld_; }
    void WakeUp();
    void Sleep();

    // Colliders currently attached to this body.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    friend class Physics2DWorld;
    friend class Collider2D;

    void ApplyType();
    void ApplyConstraints();

    // Serialized settings.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial_;

    // State kept while the body is not in the world, handed over when it is.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;  // radians per second
    Vector2 pendingForce_;
    float pendingTorque_ = 0.0f;

    // Run-time link to the world, managed by Physics2DWorld.
    b2Body* body_ = nullptr;
    bool queued_ = false;         // in the world's list of bodies to sync
    uint64_t serial_ = 0;         // registration order: the world syncs in it
    Ref<Transform> watched_;
    b2Joint* freezeJoint_ = nullptr;  // holds frozen position axes in place
    std::vector<Collider2D*> colliders_;
    bool massDirty_ = true;
    bool freezeDirty_ = false;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;  // radians
    Vector2 writtenPosition_;            // last pose written to the transform
    float writtenAngle_ = 0.0f;
    bool restoreVelocity_ = false;       // a move set the velocity for one step
    bool outOfWorld_ = false;            // stopped far outside the world until code moves it
    Event<> leftTheWorld_;
    Vector2 savedVelocity_;
    float savedAngularVelocity_ = 0.0f;
};

}  // namespace engine
