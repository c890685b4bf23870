/*
 * Builds a Bullet cone-twist constraint from three angles kept in degrees. The setters clamp and
 * mark the joint dirty, and the constraint is made again from the stored angles at the next sync.
 */
#include "engine/physics3d/CharacterJoint.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292f;
// Holds a limit within 0..177 degrees, short of a half turn; -5 becomes 0 and 200 becomes 177.
float ClampDegrees(float d) { return std::clamp(d, 0.0f, 177.0f); }
}  // namespace

void CharacterJoint::set_twistLimit(float degrees) {
    twistLimit_ = ClampDegrees(degrees);
    MarkDirty();
}

void CharacterJoint::set_swingLimits(float swing1Degrees, float swing2Degrees) {
    swing1Limit_ = ClampDegrees(swing1Degrees);
    swing2Limit_ = ClampDegrees(swing2Degrees);
    MarkDirty();
}

void CharacterJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r("twistLimit", twistLimit_);
    r("swing1Limit", swing1Limit_);
    r("swing2Limit", swing2Limit_);
}

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                    const btTransform& frameB) {
    btConeTwistConstraint* joint = b ? new btConeTwistConstraint(a, *b, frameA, frameB)
                                     : new btConeTwistConstraint(a, frameA);
    // Clamped again because Reflect passes the fields on without the setters. Bullet takes the two
    // swings first and the twist last, in radians.
    joint->setLimit(ClampDegrees(swing1Limit_) * kDegToRad, ClampDegrees(swing2Limit_) * kDegToRad,
                    ClampDegrees(twistLimit_) * kDegToRad);
    return joint;
}

}  // namespace engine
