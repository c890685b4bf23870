#pragma once
// What a drawn line's colliders are built from. A stroke is a point every 0.1 units or so, and a
// body's cost (its release, every step it moves, its destruction) grows with its shapes, so the
// colliders of a long stroke take its centre line thinned within a tolerance nobody can see; the
// mesh keeps every point. And the polygon collider's outline of a strip, straight from its points, in
// the order the strip mesh's vertices give it (no mesh needs building for it).
#include <cstddef>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace App::Vorro {

class LineOutline {
public:
    // Half a pixel of the stage at 1080 pixels across, and Box2D's own slop: shapes at rest already
    // overlap this much.
    static constexpr float kTolerance = 0.005f;
    // Strokes up to this many points cost little as they are (under a millisecond to release) and
    // keep every point: how they play stays exactly as drawn. Only longer ones are thinned.
    static constexpr size_t kExactUpTo = 256;
    // A kept segment replaces at most this many drawn ones, so thinning stays linear in the points.
    static constexpr int kMaxRun = 64;

    // The points a line's colliders are built on: all of them up to kExactUpTo, else Simplify's.
    static std::vector<engine::Vector3> ColliderPoints(const std::vector<engine::Vector3>& points);

    // The first and the last point, and between them as few of the points, in order, as keep every
    // point left out within `tolerance` (in x and y) of the segment between the kept points around it.
    static std::vector<engine::Vector3> Simplify(const std::vector<engine::Vector3>& points, float tolerance);

    // The outline that the polygon collider gets for the strip mesh of these points: the (x, y) of
    // the mesh's vertices 0, 4, 8, ... and then N-1, N-5, ... (12 points per segment).
    static std::vector<engine::Vector2> StripOutline(const std::vector<engine::Vector3>& points, engine::Vector3 lhs,
                                                     float width, float height, float depth);
};

}  // namespace App::Vorro
