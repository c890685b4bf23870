/*
 * Keeps the settings the joints share and hands the joint to the physics world while it is
 * enabled. Setters only raise flags; the world makes the constraint at its next sync. Those that
 * change where or to what the joint holds also clear framesSet_, so the joint frames are taken
 * anew from the current poses.
 */
#include "engine/physics3d/Joint.h"

#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BulletSupport.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {
namespace {
Physics3DWorld& World() { return Runtime::Current().Module<Physics3DWorld>(); }
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::set_connectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    framesSet_ = false;
    MarkDirty();
}

void Joint::set_anchor(Vector3 value) {
    anchor_ = value;
    framesSet_ = false;
    MarkDirty();
}

void Joint::set_axis(Vector3 value) {
    // A direction this short cannot be normalised reliably, so the old axis stays.
    if (value.sqrMagnitude() < 1e-12f) return;
    axis_ = value.normalized();
    framesSet_ = false;
    MarkDirty();
}

void Joint::set_enableCollision(bool value) {
    enableCollision_ = value;
    // The frames are kept, as this changes only whether the joined bodies collide.
    MarkDirty();
}

void Joint::Reflect(Reflector& r) {
    r("connectedBody", connectedBody_);
    r("anchor", anchor_);
    r("axis", axis_);
    r("enableCollision", enableCollision_);
}

void Joint::OnEnable() { World().AddJoint(this); }

void Joint::OnDisable() {
    if (Runtime::HasCurrent()) World().RemoveJoint(this);
}

}  // namespace engine
