/*
 * Stores closed paths as edited and turns them into convex polygon shapes on demand. The editing
 * methods change the paths and call MarkShapeDirty; BuildGeometry places the paths, has
 * PolygonPathResolver split their area, and caches the pieces. The cache is checked by comparing
 * values, so no editing method has to reset it.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <cmath>

#include <box2d/b2_settings.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/PolygonPathResolver.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D() { CreatePrimitive(5, {1.0f, 1.0f}); }

void PolygonCollider2D::set_pathCount(int count) {
    if (count < 0) {
        Log::Error(Describe() + ": pathCount cannot be negative");
        return;
    }
    paths_.resize(static_cast<size_t>(count));
    MarkShapeDirty();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) {
        Log::Error(Describe() + ": GetPath(" + std::to_string(index) + ") is outside the " +
                   std::to_string(pathCount()) + " paths");
        return {};
    }
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    if (index < 0) {
        Log::Error(Describe() + ": SetPath needs an index of at least 0");
        return;
    }
    // With one path stored, index 3 grows the list to four; paths 1 and 2 stay empty and add no
    // area.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = points;
    MarkShapeDirty();
}

int PolygonCollider2D::GetTotalPointCount() const {
    size_t n = 0;
    for (auto& p : paths_) n += p.size();
    return static_cast<int>(n);
}

void PolygonCollider2D::CreatePrimitive(int sides, Vector2 scale, Vector2 offset) {
    if (sides < 3) {
        Log::Error(Describe() + ": CreatePrimitive needs at least 3 sides");
        return;
    }
    std::vector<Vector2> path;
    // Corners run counter-clockwise: four sides at unit scale give (0, 0.5), (-0.5, 0), (0, -0.5),
    // (0.5, 0), so a square stands on its corner.
    for (int i = 0; i < sides; ++i) {
        // The first corner points straight up, as a drawn pentagon does.
        float a = Mathf::PI * 0.5f + 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        path.push_back({offset.x + 0.5f * scale.x * std::cos(a), offset.y + 0.5f * scale.y * std::sin(a)});
    }
    paths_ = {path};
    MarkShapeDirty();
}

void PolygonCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("paths", paths_);
}

void PolygonCollider2D::BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) {
    if (!cacheValid_ || cachedPaths_ != paths_ || cachedScale_ != scale || cachedOffset_ != offset()) {
        std::vector<std::vector<Vector2>> placed;
        bool anyPoints = false;
        for (const auto& path : paths_) {
            anyPoints = anyPoints || !path.empty();
            std::vector<Vector2> p;
            p.reserve(path.size());
            // The offset is added before scaling and so scales too: x 1 with offset 0.5 and scale
            // 2 lands at 3.
            for (Vector2 v : path) p.push_back({(v.x + offset().x) * scale.x, (v.y + offset().y) * scale.y});
            placed.push_back(std::move(p));
        }
        // Resolving after scaling makes the resolver's grid and coordinate limit apply to the
        // final size. The vertex cap is what one Box2D polygon can hold.
        ResolvedPaths resolved = PolygonPathResolver::Resolve(placed, b2_maxPolygonVertices);
        if (!resolved.problem.empty()) Log::Warning(Describe() + ": " + resolved.problem);
        if (resolved.pieces.empty() && anyPoints)
            Log::Warning(Describe() + ": its paths enclose no area; it makes no shape");
        // Stored even when empty, so an unchanged bad path is neither resolved nor warned about
        // again.
        cachedPieces_ = std::move(resolved.pieces);
        cachedPaths_ = paths_;
        cachedScale_ = scale;
        cachedOffset_ = offset();
        cacheValid_ = true;
    }
    // Pieces are copied into out, which leaves the cache whole for the next build.
    for (const auto& piece : cachedPieces_) {
        ShapeGeometry2D g;
        g.kind = ShapeGeometry2D::Kind::Polygon;
        g.points = piece;
        out.push_back(std::move(g));
    }
}

}  // namespace engine
