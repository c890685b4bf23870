#pragma once
// A 3D rigid body on Bullet. Its colliders (on its entik and below) form one compound shape.
// The body's pose is written to the Transform after every physics step; a transform moved by
// code moves the body (a teleport) before the next step or query. Settings may be changed
// before the body is in the world; they apply as soon as it is.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Physics3DWorld;

enum class ForceMode {
    Force = 0,           // newtons, over the next step
    Impulse = 1,         // newton seconds, at once
    VelocityChange = 2,  // units per second, at once, whatever the mass
    Acceleration = 5,    // units per second squared, over the next step, whatever the mass
};

// Bit flags; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
    VORRO_COMPONENT(Rigidbody)

public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float value);
    // Velocity lost per second: v is divided by (1 + drag x dt) every step.
    float drag() const { return drag_; }
    void set_drag(float value);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    // A kinematic body moves only when told (MovePosition, its transform) and pushes dynamic
    // bodies out of its way.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints value);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void set_freezeRotation(bool value);

    // Centre of mass in the body's local space: the colliders' centre, unless set.
    Vector3 centerOfMass() const;
    void set_centerOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Linear velocity (units per second) of the centre of mass; angular (radians per second).
    Vector3 velocity() const;
    void set_velocity(Vector3 value);
    Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 value);

    // The body's origin in the world. Setting either teleports the body and its transform.
    Vector3 position() const;
    void set_position(Vector3 value);
    Quaternion rotation() const;
    void set_rotation(Quaternion value);
    // A kinematic body travels there during the next step (pushing what is in the way); a
    // dynamic one is placed there before it.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics3DWorld;
    friend class Collider;

    void EnsureReady() const;

    // Serialized settings.
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Kept while the body is not in the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    std::optional<Vector3> customCenterOfMass_;

    // Run-time link to the world, managed by Physics3DWorld.
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    bool shapeDirty_ = true;   // the compound changed: mass, inertia and centre follow
    Vector3 centerUsed_;       // centre of mass the body's frame sits at (local)
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
    int builtLayer_ = 0;
};

}  // namespace engine
