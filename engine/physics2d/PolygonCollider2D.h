#pragma once
// A collider made of closed paths. A path is kept exactly as given (GetPath returns it,
// self-crossings and repeated points included); the collision shapes are the area the paths
// enclose (non-zero winding: a loop counts whichever way it runs, a loop inside another that
// runs the other way is a hole), split into convex pieces. Zero-width spikes add nothing; a
// collider whose paths enclose no area has no shape and says so in the log.
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
    VORRO_COMPONENT(PolygonCollider2D)

public:
    // Starts as a regular pentagon of radius 0.5, so a collider added without a path still has a shape.
    PolygonCollider2D();

    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Adds empty paths or drops the last ones.
    void set_pathCount(int count);
    std::vector<Vector2> GetPath(int index) const;
    // Replaces path `index`; an index at or past the end adds paths up to it.
    void SetPath(int index, const std::vector<Vector2>& points);
    // Path 0.
    std::vector<Vector2> points() const { return GetPath(0); }
    void set_points(const std::vector<Vector2>& points) { SetPath(0, points); }
    int GetTotalPointCount() const;
    // Replaces all paths with one regular polygon.
    void CreatePrimitive(int sides, Vector2 scale = Vector2::one(), Vector2 offset = Vector2::zero());

    void Reflect(Reflector& r) override;

protected:
    void BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) override;

private:
    std::vector<std::vector<Vector2>> paths_;
    // Pieces of the last resolution, reused while the paths, offset and scale stay the same
    // (moving the collider onto another body does not resolve the paths again).
    std::vector<std::vector<Vector2>> cachedPaths_;
    Vector2 cachedScale_;
    Vector2 cachedOffset_;
    bool cacheValid_ = false;
    std::vector<std::vector<Vector2>> cachedPieces_;
};

}  // namespace engine
