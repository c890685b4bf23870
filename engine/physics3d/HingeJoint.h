#pragma once
// A hinge: the bodies turn about the joint axis only, within [minAngle, maxAngle] degrees when
// useLimits is set.
#include "engine/physics3d/Joint.h"

namespace engine {

class HingeJoint final : public Joint {
    VORRO_COMPONENT(HingeJoint)

public:
    bool useLimits() const { return useLimits_; }
    void set_limits(bool use, float minDegrees, float maxDegrees);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }

    void Reflect(Reflector& r) override;

protected:
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                        const btTransform& frameB) override;

private:
    bool useLimits_ = false;
    float minAngle_ = -90.0f;
    float maxAngle_ = 90.0f;
};

}  // namespace engine
