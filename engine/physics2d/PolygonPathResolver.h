#pragma once
// Turns closed paths of any shape (crossing themselves, running back along themselves, nested)
// into convex pieces small enough for the physics engine. The pieces cover exactly the area
// that the paths enclose under the non-zero winding rule, which is what a polygon collider's
// paths mean. Zero-area parts (spikes, repeated points, collinear runs) vanish without notice,
// and so do slivers of holes that the physics engine's skin closes (0.01 unit wide on average).
// A path that passes through the same point again is taken as the loops between those visits:
// convex loops that nothing of the other turning overlaps become pieces as they are (a drawn
// stroke's outline is made of such loops), so pieces may overlap there; the rest is resolved by a
// union, cell by cell, so the work grows with the points rather than with the square of the crossings.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct ResolvedPaths {
    std::vector<std::vector<Vector2>> pieces;  // convex, counter-clockwise, at most maxVertices each
    std::string problem;                       // set when some area could not be split
};

class PolygonPathResolver {
public:
    // Coordinates beyond this are refused: they leave the exact integer range of the clipper.
    static constexpr float kMaxCoordinate = 16000.0f;

    static ResolvedPaths Resolve(const std::vector<std::vector<Vector2>>& paths, int maxVertices);
};

}  // namespace engine
