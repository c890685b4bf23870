#pragma once
// A sphere around `center`; its radius grows with the largest axis of the transform's scale.
#include "engine/physics3d/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    VORRO_COMPONENT(SphereCollider)

public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    float radius() const { return radius_; }
    void set_radius(float value);

    void Reflect(Reflector& r) override;

protected:
    btCollisionShape* CreateShape(Vector3 scale, bool mustBeConvex) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
