/*
 * Turns a size, offset and edge radius into one four-cornered polygon in the collider's own frame.
 * Setters that change the shape mark it dirty, and BuildGeometry later produces the new polygon
 * from the stored values.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {

void BoxCollider2D::set_size(Vector2 value) {
    if (value == size_) return;
    size_ = value;
    MarkShapeDirty();
}

void BoxCollider2D::set_edgeRadius(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(Describe() + ": edgeRadius must be at least 0; kept " + std::to_string(edgeRadius_));
        return;
    }
    edgeRadius_ = value;
    MarkShapeDirty();
}

void BoxCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("size", size_);
    r("edgeRadius", edgeRadius_);
}

void BoxCollider2D::BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) {
    // Absolute values keep a mirrored scale usable: size 2 at scale -3 gives a half extent of 3.
    float hx = 0.5f * std::fabs(size_.x * scale.x);
    float hy = 0.5f * std::fabs(size_.y * scale.y);
    // Negated comparisons also reject NaN, which fails every ordering test.
    if (!(hx > 0.0f) || !(hy > 0.0f) || !std::isfinite(hx) || !std::isfinite(hy)) {
        Log::Warning(Describe() + ": size (" + std::to_string(2 * hx) + ", " + std::to_string(2 * hy) +
                     ") makes no shape");
        return;
    }
    Vector2 c{offset().x * scale.x, offset().y * scale.y};
    ShapeGeometry2D g;
    g.kind = ShapeGeometry2D::Kind::Polygon;
    g.points = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
    // The larger axis wins: radius 0.1 at scale (2, -3) becomes 0.3.
    g.radius = edgeRadius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.push_back(std::move(g));
}

}  // namespace engine
