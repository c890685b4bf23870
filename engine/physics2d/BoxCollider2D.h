#pragma once
// A rectangle collider of `size` around its offset, optionally with rounded corners.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    VORRO_COMPONENT(BoxCollider2D)

public:
    Vector2 size() const { return size_; }
    void set_size(Vector2 value);
    // Rounds the corners and grows the box by this much on every side.
    float edgeRadius() const { return edgeRadius_; }
    void set_edgeRadius(float value);

    void Reflect(Reflector& r) override;

protected:
    void BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) override;

private:
    Vector2 size_{1.0f, 1.0f};
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
