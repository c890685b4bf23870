#pragma once
// A box of `size` around `center`, in the collider's frame.
#include "engine/physics3d/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    VORRO_COMPONENT(BoxCollider)

public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    Vector3 size() const { return size_; }
    void set_size(Vector3 value);

    void Reflect(Reflector& r) override;

protected:
    btCollisionShape* CreateShape(Vector3 scale, bool mustBeConvex) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
