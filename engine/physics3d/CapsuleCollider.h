#pragma once
// A capsule around `center`: `height` end to end (caps included) along the axis `direction`
// (0 = x, 1 = y, 2 = z), `radius` round it. A height below twice the radius gives a sphere.
#include "engine/physics3d/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    VORRO_COMPONENT(CapsuleCollider)

public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    int direction() const { return direction_; }
    void set_direction(int axis);

    void Reflect(Reflector& r) override;

protected:
    btCollisionShape* CreateShape(Vector3 scale, bool mustBeConvex) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
