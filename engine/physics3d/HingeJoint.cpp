/*
 * Builds a Bullet hinge from the joint frames, with an optional angle range kept in degrees.
 * set_limits stores an ordered, clamped range and marks the joint dirty; CreateConstraint reads it
 * at the next sync.
 */
#include "engine/physics3d/HingeJoint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292f;
}  // namespace

void HingeJoint::set_limits(bool use, float minDegrees, float maxDegrees) {
    // Swapping comes before clamping, so the stored pair stays ordered: (90, -200) becomes (-200,
    // 90) and is kept as (-180, 90).
    if (minDegrees > maxDegrees) {
        Log::Error("HingeJoint on '" + name() + "': minAngle above maxAngle; the two swapped");
        std::swap(minDegrees, maxDegrees);
    }
    useLimits_ = use;
    minAngle_ = std::clamp(minDegrees, -180.0f, 180.0f);
    maxAngle_ = std::clamp(maxDegrees, -180.0f, 180.0f);
    MarkDirty();
}

void HingeJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r("useLimits", useLimits_);
    r("minAngle", minAngle_);
    r("maxAngle", maxAngle_);
}

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                const btTransform& frameB) {
    // Bullet's hinge turns about the frames' z axis; the joint frames carry the axis as x.
    btTransform toZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    // The quarter turn about y sends the hinge's z (0, 0, 1) to (-1, 0, 0), which lies along the
    // line of the joint axis.
    btHingeConstraint* hinge = b ? new btHingeConstraint(a, *b, frameA * toZ, frameB * toZ)
                                 : new btHingeConstraint(a, frameA * toZ);
    // Ordered again since Reflect bypasses set_limits; Bullet treats a lower limit above the upper
    // one as no limit.
    if (useLimits_) hinge->setLimit(std::min(minAngle_, maxAngle_) * kDegToRad, std::max(minAngle_, maxAngle_) * kDegToRad);
    return hinge;
}

}  // namespace engine
