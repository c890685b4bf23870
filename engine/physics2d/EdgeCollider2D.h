#pragma once
// An open chain of line segments through `points`, solid from both sides; `edgeRadius` gives
// the segments a rounded thickness (a stroke of width 2 x edgeRadius).
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
    VORRO_COMPONENT(EdgeCollider2D)

public:
    EdgeCollider2D();

    const std::vector<Vector2>& points() const { return points_; }
    // At least two points; repeated neighbours are skipped.
    bool SetPoints(const std::vector<Vector2>& points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    float edgeRadius() const { return edgeRadius_; }
    void set_edgeRadius(float value);

    void Reflect(Reflector& r) override;

protected:
    void BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) override;

private:
    std::vector<Vector2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
