#include "engine/physics2d/PolygonPathResolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>

#include <polyclipping/clipper.hpp>

namespace engine {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The clipper works on integers: a grid of 1/65536 unit keeps float coordinates of the playing
// field exact and the cross products below inside 64 bits (|coordinate| < 2^30 grid units).
constexpr double kGrid = 65536.0;
// Each cut across a hole removes that hole; deeper than this the input is pathological.
constexpr int kMaxSplitDepth = 64;

Path ToPath(const std::vector<Vector2>& points) {
    Path path;
    path.reserve(points.size());
    for (const Vector2& p : points)
        path.push_back(IntPoint(static_cast<cInt>(std::llround(p.x * kGrid)), static_cast<cInt>(std::llround(p.y * kGrid))));
    return path;
}

Vector2 ToVector(const IntPoint& p) {
    return {static_cast<float>(static_cast<double>(p.X) / kGrid), static_cast<float>(static_cast<double>(p.Y) / kGrid)};
}

// Twice the signed area of (a, b, c): positive when they turn counter-clockwise.
int64_t Cross(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

bool SamePoint(const IntPoint& a, const IntPoint& b) { return a.X == b.X && a.Y == b.Y; }

struct Box {
    cInt minX, minY, maxX, maxY;
};

Box BoundsOf(const Path& path) {
    Box b{path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const IntPoint& p : path) {
        b.minX = std::min(b.minX, p.X);
        b.minY = std::min(b.minY, p.Y);
        b.maxX = std::max(b.maxX, p.X);
        b.maxY = std::max(b.maxY, p.Y);
    }
    return b;
}

Path Rectangle(cInt minX, cInt minY, cInt maxX, cInt maxY) {
    return {IntPoint(minX, minY), IntPoint(maxX, minY), IntPoint(maxX, maxY), IntPoint(minX, maxY)};
}

// ---------------------------------------------------------------------------------------------
// Holes: the triangulation below takes simple polygons without holes, so a polygon with holes is
// cut in two along a line through its first hole (which opens that hole into a notch of each
// half), again and again until no holes are left.

void CollectOuter(const ClipperLib::PolyNode& outer, std::vector<Path>& simple, int depth, std::string& problem);

void SplitAroundHoles(const Path& outer, const Paths& holes, std::vector<Path>& simple, int depth,
                      std::string& problem) {
    Box hole = BoundsOf(holes[0]);
    Box all = BoundsOf(outer);
    bool acrossX = hole.maxX - hole.minX >= hole.maxY - hole.minY;
    cInt span = acrossX ? hole.maxX - hole.minX : hole.maxY - hole.minY;
    if (depth >= kMaxSplitDepth || span < 2) {
        // A hole one grid unit wide, or endless nesting: keep the outline, fill the hole.
        if (depth >= kMaxSplitDepth) problem = "too many nested holes; some holes are filled";
        simple.push_back(outer);
        return;
    }
    cInt cut = acrossX ? hole.minX + span / 2 : hole.minY + span / 2;
    Path halves[2] = {
        acrossX ? Rectangle(all.minX - 1, all.minY - 1, cut, all.maxY + 1)
                : Rectangle(all.minX - 1, all.minY - 1, all.maxX + 1, cut),
        acrossX ? Rectangle(cut, all.minY - 1, all.maxX + 1, all.maxY + 1)
                : Rectangle(all.minX - 1, cut, all.maxX + 1, all.maxY + 1),
    };
    for (const Path& half : halves) {
        ClipperLib::Clipper clipper;
        clipper.StrictlySimple(true);
        clipper.AddPath(outer, ClipperLib::ptSubject, true);
        clipper.AddPaths(holes, ClipperLib::ptSubject, true);
        clipper.AddPath(half, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        for (const ClipperLib::PolyNode* node : tree.Childs) CollectOuter(*node, simple, depth + 1, problem);
    }
}

void CollectOuter(const ClipperLib::PolyNode& outer, std::vector<Path>& simple, int depth, std::string& problem) {
    Paths holes;
    for (const ClipperLib::PolyNode* hole : outer.Childs) {
        holes.push_back(hole->Contour);
        // Islands inside a hole are outlines of their own.
        for (const ClipperLib::PolyNode* island : hole->Childs) CollectOuter(*island, simple, depth, problem);
    }
    if (holes.empty()) simple.push_back(outer.Contour);
    else SplitAroundHoles(outer.Contour, holes, simple, depth, problem);
}

// ---------------------------------------------------------------------------------------------
// Ear clipping of one simple counter-clockwise polygon into triangles (indices into `poly`).

bool IsEar(const Path& poly, const std::vector<int>& ring, size_t prev, size_t at, size_t next) {
    const IntPoint& a = poly[ring[prev]];
    const IntPoint& b = poly[ring[at]];
    const IntPoint& c = poly[ring[next]];
    for (size_t k = 0; k < ring.size(); ++k) {
        if (k == prev || k == at || k == next) continue;
        const IntPoint& q = poly[ring[k]];
        if (SamePoint(q, a) || SamePoint(q, b) || SamePoint(q, c)) continue;
        if (Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0) return false;
    }
    return true;
}

std::vector<std::vector<int>> Triangulate(const Path& poly, bool& stuck) {
    std::vector<int> ring(poly.size());
    std::iota(ring.begin(), ring.end(), 0);
    std::vector<std::vector<int>> triangles;
    size_t at = 0;
    while (ring.size() > 3) {
        bool cut = false;
        for (size_t tries = 0; tries < ring.size(); ++tries) {
            size_t n = ring.size();
            size_t prev = (at + n - 1) % n, next = (at + 1) % n;
            int64_t turn = Cross(poly[ring[prev]], poly[ring[at]], poly[ring[next]]);
            if (turn == 0) {
                // A point on the line through its neighbours encloses nothing: drop it.
                ring.erase(ring.begin() + static_cast<long>(at));
                cut = true;
            } else if (turn > 0 && IsEar(poly, ring, prev, at, next)) {
                triangles.push_back({ring[prev], ring[at], ring[next]});
                ring.erase(ring.begin() + static_cast<long>(at));
                cut = true;
            }
            if (cut) {
                if (at >= ring.size()) at = 0;
                break;
            }
            at = (at + 1) % n;
        }
        if (!cut) {
            stuck = true;
            break;
        }
    }
    if (ring.size() == 3 && Cross(poly[ring[0]], poly[ring[1]], poly[ring[2]]) > 0)
        triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

// ---------------------------------------------------------------------------------------------
// Hertel-Mehlhorn: join neighbouring pieces across their shared edge while the result stays
// convex and within the vertex limit. Far fewer shapes than triangles for the solver to test.

bool IsConvex(const Path& poly, const std::vector<int>& ring) {
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(poly[ring[i]], poly[ring[(i + 1) % n]], poly[ring[(i + 2) % n]]) < 0) return false;
    return true;
}

std::vector<int> DropStraightPoints(const Path& poly, std::vector<int> ring) {
    for (size_t i = 0; i < ring.size() && ring.size() > 3;) {
        size_t n = ring.size();
        if (Cross(poly[ring[(i + n - 1) % n]], poly[ring[i]], poly[ring[(i + 1) % n]]) == 0) {
            ring.erase(ring.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return ring;
}

// P holds the edge a->b, Q the edge b->a: walk P from b round to a, then Q from a to b.
std::vector<int> JoinAlong(const std::vector<int>& p, const std::vector<int>& q, int a, int b) {
    size_t pb = std::find(p.begin(), p.end(), b) - p.begin();
    size_t qa = std::find(q.begin(), q.end(), a) - q.begin();
    std::vector<int> joined;
    for (size_t k = 0; k < p.size(); ++k) joined.push_back(p[(pb + k) % p.size()]);  // b ... a
    for (size_t k = 1; k + 1 < q.size(); ++k) joined.push_back(q[(qa + k) % q.size()]);  // after a, before b
    return joined;
}

std::vector<std::vector<int>> MergeConvex(const Path& poly, std::vector<std::vector<int>> pieces, int maxVertices) {
    std::vector<bool> alive(pieces.size(), true);
    std::map<std::pair<int, int>, size_t> owner;  // directed edge -> piece
    auto index = [&](size_t piece, bool add) {
        auto& ring = pieces[piece];
        for (size_t k = 0; k < ring.size(); ++k) {
            std::pair<int, int> edge{ring[k], ring[(k + 1) % ring.size()]};
            if (add) owner[edge] = piece;
            else owner.erase(edge);
        }
    };
    for (size_t i = 0; i < pieces.size(); ++i) index(i, true);

    for (size_t i = 0; i < pieces.size(); ++i) {
        bool grew = true;
        while (alive[i] && grew) {
            grew = false;
            auto& ring = pieces[i];
            for (size_t k = 0; k < ring.size() && !grew; ++k) {
                int a = ring[k], b = ring[(k + 1) % ring.size()];
                auto it = owner.find({b, a});
                if (it == owner.end() || it->second == i || !alive[it->second]) continue;
                size_t other = it->second;
                std::vector<int> joined = DropStraightPoints(poly, JoinAlong(ring, pieces[other], a, b));
                if (static_cast<int>(joined.size()) > maxVertices || !IsConvex(poly, joined)) continue;
                index(i, false);
                index(other, false);
                alive[other] = false;
                pieces[i] = std::move(joined);
                index(i, true);
                grew = true;
            }
        }
    }
    std::vector<std::vector<int>> merged;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (alive[i]) merged.push_back(std::move(pieces[i]));
    return merged;
}

bool PathIsUsable(const std::vector<Vector2>& path) {
    for (const Vector2& p : path)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > PolygonPathResolver::kMaxCoordinate ||
            std::fabs(p.y) > PolygonPathResolver::kMaxCoordinate)
            return false;
    return true;
}

}  // namespace

ResolvedPaths PolygonPathResolver::Resolve(const std::vector<std::vector<Vector2>>& paths, int maxVertices) {
    ResolvedPaths result;
    maxVertices = std::max(maxVertices, 3);

    // 1. The enclosed area as strictly simple outlines with holes.
    ClipperLib::PolyTree tree;
    try {
        // A first, plain union drops the zero-area spikes and overlaps (a drawn strip's outline is
        // mostly those); making thousands of them strictly simple directly takes seconds.
        ClipperLib::Clipper rough;
        for (const auto& path : paths) {
            if (path.size() < 3) continue;
            if (!PathIsUsable(path)) {
                result.problem = "a path has a point that is not a number or lies beyond +-16000";
                continue;
            }
            // Repeated points, straight runs and there-and-back spikes enclose nothing: dropping
            // them first leaves the union less than half the edges of a strip's outline.
            Path cleaned = ToPath(path);
            ClipperLib::CleanPolygon(cleaned);
            if (cleaned.size() >= 3) rough.AddPath(cleaned, ClipperLib::ptSubject, true);
        }
        Paths area;
        rough.Execute(ClipperLib::ctUnion, area, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ClipperLib::Clipper clipper;
        clipper.StrictlySimple(true);
        clipper.AddPaths(area, ClipperLib::ptSubject, true);
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const std::exception& e) {
        result.problem = std::string("the clipper refused the paths: ") + e.what();
        return result;
    }

    // 2. Simple polygons without holes.
    std::vector<Path> simple;
    try {
        for (const ClipperLib::PolyNode* node : tree.Childs) CollectOuter(*node, simple, 0, result.problem);
    } catch (const std::exception& e) {
        result.problem = std::string("the clipper could not split a hole: ") + e.what();
    }

    // 3. Triangles, merged into convex pieces.
    for (Path& polygon : simple) {
        ClipperLib::CleanPolygon(polygon);
        if (polygon.size() < 3) continue;
        if (!ClipperLib::Orientation(polygon)) std::reverse(polygon.begin(), polygon.end());
        bool stuck = false;
        auto triangles = Triangulate(polygon, stuck);
        if (stuck) result.problem = "part of an outline could not be split into triangles and was left out";
        for (auto& ring : MergeConvex(polygon, std::move(triangles), maxVertices)) {
            std::vector<Vector2> piece;
            piece.reserve(ring.size());
            for (int i : ring) piece.push_back(ToVector(polygon[i]));
            result.pieces.push_back(std::move(piece));
        }
    }
    return result;
}

}  // namespace engine
