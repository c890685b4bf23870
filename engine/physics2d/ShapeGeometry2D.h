#pragma once
// One collision shape of a 2D collider, in the collider's own frame (offset and scale applied);
// the world places it on the collider's body. Kept free of Box2D so colliders stay plain.
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct ShapeGeometry2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;  // Polygon: a convex outline of at most 8 points; Edge: its two ends
    Vector2 center;               // Circle
    float radius = 0.0f;          // Circle: its radius; Polygon and Edge: rounding (0: Box2D's skin)
};

}  // namespace engine
