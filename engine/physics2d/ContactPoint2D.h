#pragma once
// One point where two 2D colliders touch, as seen from the collider that receives the callback.
#include "engine/math/Vector2.h"

namespace engine {

struct ContactPoint2D {
    Vector2 point;          // world position
    Vector2 normal;         // unit normal pointing from the other collider towards this one
    float separation = 0;   // negative while the shapes overlap
};

}  // namespace engine
