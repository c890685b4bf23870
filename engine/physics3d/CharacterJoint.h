#pragma once
// A ball-and-socket joint with limits, for the limbs of a ragdoll: the bodies twist about the
// joint axis within the twist limits and swing away from it within two swing limits (degrees).
#include "engine/physics3d/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
    VORRO_COMPONENT(CharacterJoint)

public:
    float twistLimit() const { return twistLimit_; }
    void set_twistLimit(float degrees);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void set_swingLimits(float swing1Degrees, float swing2Degrees);

    void Reflect(Reflector& r) override;

protected:
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                        const btTransform& frameB) override;

private:
    float twistLimit_ = 20.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace engine
