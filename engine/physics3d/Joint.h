#pragma once
// A joint holds the Rigidbody on its own entik to another body (connectedBody), or to the world
// when there is none, at `anchor` (in this entik's frame). The joint's frame is fixed when it
// first takes effect; if a body is rebuilt (made kinematic, given other colliders) the joint is
// rebuilt with the same frames. A joint whose body is gone holds nothing, and comes back with it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void set_connectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void set_anchor(Vector3 value);
    // The joint's main axis in this entik's frame (twist axis, hinge axis).
    Vector3 axis() const { return axis_; }
    void set_axis(Vector3 value);
    bool enableCollision() const { return enableCollision_; }
    void set_enableCollision(bool value);
    // The joint is holding its bodies in the physics world now.
    bool isActive() const { return constraint_ != nullptr && inWorld_; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A new Bullet constraint between a and b (b null: the world) with the joint frames given in
    // each body's own frame; the frame's x axis is the joint axis.
    virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                const btTransform& frameB) = 0;
    // Settings changed: the constraint is made again at the next sync.
    void MarkDirty() { dirty_ = true; }

private:
    friend class Physics3DWorld;

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;

    // Run-time link, managed by Physics3DWorld.
    bool registered_ = false;
    bool dirty_ = true;
    bool framesSet_ = false;
    bool connected_ = false;  // made with a connected body (not the world)
    Vector3 localPositionA_, localPositionB_;  // the joint frame in each transform's frame
    Quaternion localRotationA_, localRotationB_;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool inWorld_ = false;
    const btRigidBody* builtA_ = nullptr;
    const btRigidBody* builtB_ = nullptr;
    Vector3 builtCenterA_, builtCenterB_;
};

}  // namespace engine
