/*
 * Produces one circle from a radius and the inherited offset, rebuilt after a setter marks the
 * shape dirty. A non-uniform scale still yields a circle, not an ellipse.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {

void CircleCollider2D::set_radius(float value) {
    if (value == radius_) return;
    radius_ = value;
    MarkShapeDirty();
}

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("radius", radius_);
}

void CircleCollider2D::BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) {
    // Radius 0.5 at scale (2, -3) gives 1.5, while the centre below scales per axis and keeps the
    // sign.
    float radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        Log::Warning(Describe() + ": radius " + std::to_string(radius) + " makes no shape");
        return;
    }
    ShapeGeometry2D g;
    g.kind = ShapeGeometry2D::Kind::Circle;
    g.center = {offset().x * scale.x, offset().y * scale.y};
    g.radius = radius;
    out.push_back(std::move(g));
}

}  // namespace engine
