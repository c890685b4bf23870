#pragma once
// A circle collider; the radius grows with the larger of the transform's x and y scale.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    VORRO_COMPONENT(CircleCollider2D)

public:
    float radius() const { return radius_; }
    void set_radius(float value);

    void Reflect(Reflector& r) override;

protected:
    void BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
