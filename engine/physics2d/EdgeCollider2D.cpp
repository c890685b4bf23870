/*
 * Holds a chain of points and turns it into one two-point edge shape per segment when the world
 * rebuilds the collider. The setters check their input, then mark the shape dirty; the world later
 * asks BuildGeometry for the result.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

bool EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
    if (points.size() < 2) {
        Log::Warning(Describe() + ": SetPoints needs at least 2 points, got " + std::to_string(points.size()) +
                     "; kept the old ones");
        return false;
    }
    // All points are checked before any is stored, so a refused call leaves the old chain whole.
    for (const Vector2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Error(Describe() + ": SetPoints got a point that is not a number; kept the old ones");
            return false;
        }
    points_ = points;
    MarkShapeDirty();
    return true;
}

void EdgeCollider2D::set_edgeRadius(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(Describe() + ": edgeRadius must be at least 0; kept " + std::to_string(edgeRadius_));
        return;
    }
    edgeRadius_ = value;
    MarkShapeDirty();
}

void EdgeCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    // The Reflector gets the fields themselves, past the checks in SetPoints; BuildGeometry
    // therefore counts the points again.
    r("points", points_);
    r("edgeRadius", edgeRadius_);
}

void EdgeCollider2D::BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) {
    if (points_.size() < 2) {
        Log::Warning(Describe() + ": fewer than 2 points make no shape");
        return;
    }
    // A radius has one size for both axes, so the larger scale wins: radius 0.1 at scale (2, -3)
    // becomes 0.3.
    float radius = edgeRadius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // The offset is added before scaling: point (0.5, 0) with offset (1, 0) at scale (2, 1) lands
    // at (3, 0).
    auto place = [&](Vector2 p) { return Vector2{(p.x + offset().x) * scale.x, (p.y + offset().y) * scale.y}; };
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        ShapeGeometry2D g;
        g.kind = ShapeGeometry2D::Kind::Edge;
        g.points = {place(points_[i]), place(points_[i + 1])};
        g.radius = radius;
        out.push_back(std::move(g));
    }
}

}  // namespace engine
