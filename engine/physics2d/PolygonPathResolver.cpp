#include "engine/physics2d/PolygonPathResolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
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
// Each cut halves a part; deeper than this the input is pathological.
constexpr int kMaxSplitDepth = 64;
// Parts are cut until no polygon has more points than this: ear clipping takes the square of it.
constexpr size_t kMaxRegionPoints = 48;
// Parts are not cut smaller than this (1/50 unit): below it a cut only adds points.
constexpr cInt kMinSpan = static_cast<cInt>(kGrid / 50);
// Holes narrower than this on average (twice the area over the outline's length) are filled: the
// physics engine's skin round every piece (0.01 unit each side) closes them anyway, and a stroke
// drawn over itself leaves thousands of such slivers.
constexpr double kMinHoleWidth = 0.01 * kGrid;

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
// Splitting: the triangulation below takes simple polygons without holes, and takes time that
// grows with the square of a polygon's points. So the area is cut in two halves, again and again,
// until each part has no holes and no polygon of more than kMaxRegionPoints points; a cut opens
// every hole it crosses. Cuts go where the outline is busy, so a plain shape stays whole, and the
// work stays near n log n however often a scribble crosses itself.

// Outlines have positive area; holes (clockwise) negative.
bool IsHole(const Path& path) { return !ClipperLib::Orientation(path); }

double Perimeter(const Path& path) {
    double length = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % path.size()];
        length += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
    return length;
}

bool IsSliver(const Path& hole) { return 2.0 * -ClipperLib::Area(hole) < kMinHoleWidth * Perimeter(hole); }

struct RegionSplitter {
    std::string& problem;
    std::vector<Path> simple;  // simple polygons without holes, counter-clockwise
    size_t cutsLeft = 0;       // a bound on the work whatever the input

    void Split(const Paths& given, int depth) {
        // Slivers are filled: only the outlines and the real holes go on.
        Paths paths;
        for (const Path& path : given)
            if (!IsHole(path) || !IsSliver(path)) paths.push_back(path);
        if (paths.empty()) return;
        bool busy = false;
        for (const Path& path : paths) busy = busy || IsHole(path) || path.size() > kMaxRegionPoints;
        Box all = BoundsOf(paths[0]);
        for (const Path& path : paths) {
            Box b = BoundsOf(path);
            all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                   std::max(all.maxY, b.maxY)};
        }
        bool acrossX = all.maxX - all.minX >= all.maxY - all.minY;
        cInt span = acrossX ? all.maxX - all.minX : all.maxY - all.minY;
        if (busy && (depth >= kMaxSplitDepth || span < kMinSpan || cutsLeft == 0)) {
            // Endless nesting, or holes a fiftieth of a unit across: keep the outlines (large
            // ones only take longer to split into triangles), fill the holes.
            bool filled = false;
            for (const Path& path : paths) {
                if (IsHole(path)) filled = true;
                else simple.push_back(path);
            }
            if (filled && (depth >= kMaxSplitDepth || cutsLeft == 0))
                problem = "too many nested holes; some holes are filled";
            return;
        }
        if (!busy) {
            for (const Path& path : paths) simple.push_back(path);
            return;
        }
        --cutsLeft;
        cInt cut = acrossX ? all.minX + span / 2 : all.minY + span / 2;
        Path halves[2] = {
            acrossX ? Rectangle(all.minX - 1, all.minY - 1, cut, all.maxY + 1)
                    : Rectangle(all.minX - 1, all.minY - 1, all.maxX + 1, cut),
            acrossX ? Rectangle(cut, all.minY - 1, all.maxX + 1, all.maxY + 1)
                    : Rectangle(all.minX - 1, cut, all.maxX + 1, all.maxY + 1),
        };
        for (const Path& half : halves) {
            ClipperLib::Clipper clipper;
            clipper.StrictlySimple(true);
            clipper.AddPaths(paths, ClipperLib::ptSubject, true);
            clipper.AddPath(half, ClipperLib::ptClip, true);
            Paths part;
            clipper.Execute(ClipperLib::ctIntersection, part, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            Split(part, depth + 1);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Cells: the union of a long stroke's outline costs the clipper time that grows with the square
// of its crossings. The paths are first cut into cells of at most kMaxCellPoints points by halving
// them again and again along straight lines. Each cut keeps, for its side, exactly the winding of
// every point on that side (the parts beyond the line are replaced by runs along it), so each
// cell's union, taken on its own, is exactly the enclosed area inside that cell.

constexpr size_t kMaxCellPoints = 96;

// The point where a->b crosses the cut line; the same for a->b and b->a, so neighbouring cells meet.
IntPoint CrossingOf(const IntPoint& a, const IntPoint& b, bool acrossX, cInt cut) {
    bool ordered = acrossX ? (a.X < b.X || (a.X == b.X && a.Y < b.Y)) : (a.Y < b.Y || (a.Y == b.Y && a.X < b.X));
    const IntPoint& s = ordered ? a : b;
    const IntPoint& e = ordered ? b : a;
    if (acrossX) {
        double t = static_cast<double>(cut - s.X) / static_cast<double>(e.X - s.X);
        return IntPoint(cut, s.Y + static_cast<cInt>(std::llround(t * static_cast<double>(e.Y - s.Y))));
    }
    double t = static_cast<double>(cut - s.Y) / static_cast<double>(e.Y - s.Y);
    return IntPoint(s.X + static_cast<cInt>(std::llround(t * static_cast<double>(e.X - s.X))), cut);
}

// The part of `path` on one side of the cut (Sutherland-Hodgman against a half-plane).
Path KeepSide(const Path& path, bool acrossX, cInt cut, bool low) {
    auto inside = [&](const IntPoint& p) {
        cInt v = acrossX ? p.X : p.Y;
        return low ? v <= cut : v >= cut;
    };
    Path out;
    for (size_t i = 0; i < path.size(); ++i) {
        const IntPoint& s = path[(i + path.size() - 1) % path.size()];
        const IntPoint& e = path[i];
        bool sIn = inside(s), eIn = inside(e);
        if (eIn) {
            if (!sIn) out.push_back(CrossingOf(s, e, acrossX, cut));
            out.push_back(e);
        } else if (sIn) {
            out.push_back(CrossingOf(s, e, acrossX, cut));
        }
    }
    return out;
}

// Cuts stop where they no longer pay: when neither side is clearly smaller than the part (long
// edges crossing the whole area put the same runs into every cell), or when the cells reach
// `budget` in number; the cells left are only bigger.
void CutIntoCells(const Paths& paths, int depth, size_t budget, std::vector<Paths>& cells) {
    size_t points = 0;
    for (const Path& path : paths) points += path.size();
    if (points == 0) return;
    Box all = BoundsOf(paths[0]);
    for (const Path& path : paths) {
        Box b = BoundsOf(path);
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
    }
    bool acrossX = all.maxX - all.minX >= all.maxY - all.minY;
    cInt span = acrossX ? all.maxX - all.minX : all.maxY - all.minY;
    if (points <= kMaxCellPoints || depth >= kMaxSplitDepth || span < kMinSpan || cells.size() + 2 > budget) {
        cells.push_back(paths);
        return;
    }
    cInt cut = (acrossX ? all.minX : all.minY) + span / 2;
    Paths sides[2];
    size_t sidePoints[2] = {0, 0};
    for (int low = 0; low < 2; ++low)
        for (const Path& path : paths) {
            Path kept = KeepSide(path, acrossX, cut, low == 0);
            sidePoints[low] += kept.size();
            if (kept.size() >= 3) sides[low].push_back(std::move(kept));
        }
    if (std::max(sidePoints[0], sidePoints[1]) * 16 > points * 15) {
        cells.push_back(paths);
        return;
    }
    for (const Paths& side : sides) CutIntoCells(side, depth + 1, budget, cells);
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

// Triangulates one simple polygon and adds its merged pieces. A polygon the ear clipping cannot
// finish (a point of it touching another edge after rounding) is halved and each half tried again.
void AddPieces(Path polygon, int maxVertices, int depth, ResolvedPaths& result) {
    ClipperLib::CleanPolygon(polygon);
    if (polygon.size() < 3) return;
    if (!ClipperLib::Orientation(polygon)) std::reverse(polygon.begin(), polygon.end());
    bool stuck = false;
    auto triangles = Triangulate(polygon, stuck);
    Box b = BoundsOf(polygon);
    bool acrossX = b.maxX - b.minX >= b.maxY - b.minY;
    cInt span = acrossX ? b.maxX - b.minX : b.maxY - b.minY;
    if (stuck && depth < 8 && span >= 2) {
        cInt cut = (acrossX ? b.minX : b.minY) + span / 2;
        for (bool low : {true, false}) {
            Path half = acrossX ? (low ? Rectangle(b.minX - 1, b.minY - 1, cut, b.maxY + 1)
                                       : Rectangle(cut, b.minY - 1, b.maxX + 1, b.maxY + 1))
                                : (low ? Rectangle(b.minX - 1, b.minY - 1, b.maxX + 1, cut)
                                       : Rectangle(b.minX - 1, cut, b.maxX + 1, b.maxY + 1));
            ClipperLib::Clipper clipper;
            clipper.StrictlySimple(true);
            clipper.AddPath(polygon, ClipperLib::ptSubject, true);
            clipper.AddPath(half, ClipperLib::ptClip, true);
            Paths parts;
            clipper.Execute(ClipperLib::ctIntersection, parts, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            for (Path& part : parts)
                if (!IsHole(part)) AddPieces(std::move(part), maxVertices, depth + 1, result);
        }
        return;
    }
    if (stuck) result.problem = "part of an outline could not be split into triangles and was left out";
    for (auto& ring : MergeConvex(polygon, std::move(triangles), maxVertices)) {
        std::vector<Vector2> piece;
        piece.reserve(ring.size());
        for (int i : ring) piece.push_back(ToVector(polygon[i]));
        result.pieces.push_back(std::move(piece));
    }
}

// ---------------------------------------------------------------------------------------------
// Loops: a closed path is the sum of the loops it makes between two visits of the same point, and
// the winding number of every point is the sum of the loops' winding numbers. A drawn strip's
// outline is a chain of small triangles joined by runs there and back, so it falls apart into
// convex loops, and where loops of one turning sense overlap only each other, their union is the
// enclosed area as it stands: those loops become pieces at once, in time linear in the points.
// Loops that are not convex, and loops that meet one of the other sense (whose windings may
// cancel), go through the exact union above. Pieces of the first kind may overlap each other.

struct Loop {
    Path points;
    Box box;
    int sense = 0;  // +1 counter-clockwise, -1 clockwise, for convex loops; 0 for any other loop
};

// Drops repeated points, and points on the line through their neighbours (straight runs and
// spikes there and back), which enclose nothing.
Path WithoutStraightPoints(const Path& loop) {
    Path out;
    out.reserve(loop.size());
    auto settle = [&out] {
        for (bool changed = true; changed;) {
            changed = false;
            size_t n = out.size();
            if (n >= 2 && SamePoint(out[n - 1], out[n - 2])) {
                out.pop_back();
                changed = true;
            } else if (n >= 3 && Cross(out[n - 3], out[n - 2], out[n - 1]) == 0) {
                out.erase(out.end() - 2);
                changed = true;
            }
        }
    };
    for (const IntPoint& p : loop) {
        out.push_back(p);
        settle();
    }
    // Where the loop closes: its last points against its first.
    size_t first = 0;
    for (bool changed = true; changed && out.size() - first >= 3;) {
        changed = false;
        size_t n = out.size();
        if (SamePoint(out[n - 1], out[first]) || Cross(out[n - 2], out[n - 1], out[first]) == 0) {
            out.pop_back();
            changed = true;
        } else if (Cross(out[n - 1], out[first], out[first + 1]) == 0) {
            ++first;
            changed = true;
        }
    }
    if (out.size() - first < 3) return {};
    return Path(out.begin() + static_cast<long>(first), out.end());
}

// +1 or -1 for a convex loop (every turn the same way, once round), else 0.
int ConvexSense(const Path& loop) {
    size_t n = loop.size();
    int sense = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = loop[i];
        const IntPoint& b = loop[(i + 1) % n];
        const IntPoint& c = loop[(i + 2) % n];
        int64_t cross = Cross(a, b, c);
        int s = cross > 0 ? 1 : -1;
        if (sense == 0) sense = s;
        else if (s != sense) return 0;
        if (n > 3) {
            double dot = static_cast<double>(b.X - a.X) * static_cast<double>(c.X - b.X) +
                         static_cast<double>(b.Y - a.Y) * static_cast<double>(c.Y - b.Y);
            turning += std::atan2(static_cast<double>(cross), dot);
        }
    }
    // All turns one way but round more than once is a star drawn in one line, not convex.
    if (n > 3 && std::fabs(std::fabs(turning) - 2.0 * std::numbers::pi) > 1.0) return 0;
    return sense;
}

void SplitIntoLoops(const Path& path, std::vector<Loop>& loops) {
    // Each distinct point gets a number through an open-addressed table: no allocation per point.
    size_t slots = 16;
    while (slots < 2 * path.size()) slots *= 2;
    std::vector<uint32_t> table(slots, UINT32_MAX);  // slot -> index of the point's first visit
    std::vector<uint32_t> id(path.size());
    std::vector<uint32_t> idOfFirst(path.size());
    uint32_t distinct = 0;
    for (uint32_t i = 0; i < path.size(); ++i) {
        uint64_t h = (static_cast<uint64_t>(path[i].X) * 0x9E3779B97F4A7C15ull) ^
                     (static_cast<uint64_t>(path[i].Y) * 0xC2B2AE3D27D4EB4Full);
        size_t slot = static_cast<size_t>(h ^ (h >> 29)) & (slots - 1);
        while (table[slot] != UINT32_MAX && !SamePoint(path[table[slot]], path[i])) slot = (slot + 1) & (slots - 1);
        if (table[slot] == UINT32_MAX) {
            table[slot] = i;
            idOfFirst[i] = distinct++;
        }
        id[i] = idOfFirst[table[slot]];
    }
    constexpr size_t kAbsent = SIZE_MAX;
    std::vector<size_t> at(distinct, kAbsent);  // point -> its place in the stack
    std::vector<uint32_t> stack;  // indices into path
    auto close = [&](size_t from) {
        Path points;
        points.reserve(stack.size() - from);
        for (size_t i = from; i < stack.size(); ++i) points.push_back(path[stack[i]]);
        Path loop = WithoutStraightPoints(points);
        if (loop.size() < 3) return;
        Loop l;
        l.box = BoundsOf(loop);
        l.sense = ConvexSense(loop);
        l.points = std::move(loop);
        loops.push_back(std::move(l));
    };
    for (uint32_t i = 0; i < path.size(); ++i) {
        size_t from = at[id[i]];
        if (from == kAbsent) {
            at[id[i]] = stack.size();
            stack.push_back(i);
            continue;
        }
        if (stack.size() - from >= 3) close(from);
        for (size_t k = from + 1; k < stack.size(); ++k) at[id[stack[k]]] = kAbsent;
        stack.resize(from + 1);
    }
    if (stack.size() >= 3) close(0);
}

bool Overlap(const Box& a, const Box& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Marks the loops whose area may not simply add up: every loop that is not convex, and every
// convex loop whose box meets the box of a loop of the other sense or of a loop that is not
// convex. Boxes are found through a grid of cells about twice a loop's usual size.
std::vector<bool> LoopsNeedingUnion(const std::vector<Loop>& loops) {
    std::vector<bool> needs(loops.size(), false);
    if (loops.empty()) return needs;
    double extent = 0;
    for (const Loop& l : loops) extent += static_cast<double>(std::max(l.box.maxX - l.box.minX, l.box.maxY - l.box.minY));
    const cInt cell = std::max<cInt>(kMinSpan, static_cast<cInt>(2.0 * extent / static_cast<double>(loops.size())));
    constexpr cInt kMaxCellsPerLoop = 64;
    // (cell, loop) for every cell a loop's box covers; sorted, each cell's loops lie together.
    std::vector<std::pair<uint64_t, uint32_t>> entries;
    entries.reserve(loops.size() * 4);
    std::vector<size_t> large;  // loops too big for the grid: met against every loop
    for (size_t i = 0; i < loops.size(); ++i) {
        const Box& b = loops[i].box;
        if (loops[i].sense == 0) needs[i] = true;
        cInt x0 = b.minX / cell - (b.minX < 0), x1 = b.maxX / cell - (b.maxX < 0);
        cInt y0 = b.minY / cell - (b.minY < 0), y1 = b.maxY / cell - (b.maxY < 0);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerLoop) {
            large.push_back(i);
            continue;
        }
        for (cInt cx = x0; cx <= x1; ++cx)
            for (cInt cy = y0; cy <= y1; ++cy)
                entries.emplace_back((static_cast<uint64_t>(cx) << 32) ^ static_cast<uint64_t>(static_cast<uint32_t>(cy)),
                                     static_cast<uint32_t>(i));
    }
    std::sort(entries.begin(), entries.end());
    auto meet = [&](size_t i, size_t j) {
        if (i == j || (loops[i].sense == loops[j].sense && loops[i].sense != 0)) return;
        if (!Overlap(loops[i].box, loops[j].box)) return;
        needs[i] = true;
        needs[j] = true;
    };
    for (size_t begin = 0, end = 0; begin < entries.size(); begin = end) {
        bool mixed = false;
        for (end = begin; end < entries.size() && entries[end].first == entries[begin].first; ++end)
            mixed = mixed || loops[entries[end].second].sense != loops[entries[begin].second].sense;
        if (!mixed) continue;
        for (size_t a = begin; a < end; ++a)
            for (size_t b = a + 1; b < end; ++b) meet(entries[a].second, entries[b].second);
    }
    for (size_t i : large)
        for (size_t j = 0; j < loops.size(); ++j) meet(i, j);
    return needs;
}

// A convex loop as pieces of at most maxVertices points, counter-clockwise: a fan from its first point.
void AddConvexLoop(Path loop, int maxVertices, ResolvedPaths& result) {
    if (ClipperLib::Area(loop) < 0) std::reverse(loop.begin(), loop.end());
    size_t limit = static_cast<size_t>(maxVertices);
    for (size_t start = 1; start + 1 < loop.size(); start += limit - 2) {
        std::vector<Vector2> piece{ToVector(loop[0])};
        for (size_t i = start; i < loop.size() && piece.size() < limit; ++i) piece.push_back(ToVector(loop[i]));
        result.pieces.push_back(std::move(piece));
    }
}

bool PathIsUsable(const std::vector<Vector2>& path) {
    for (const Vector2& p : path)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > PolygonPathResolver::kMaxCoordinate ||
            std::fabs(p.y) > PolygonPathResolver::kMaxCoordinate)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Paths that cross themselves too often: the exact union's time grows with the square of the
// crossings (random points give millions of them), so their area is taken on a grid instead,
// the winding number read at each cell's centre, filled cells joined into rectangles.

constexpr size_t kMaxCrossings = 20000;      // beyond this the union takes more than a frame
constexpr uint32_t kCrossingSamples = 20000; // pairs of edges looked at to estimate the crossings
constexpr int kGridCells = 64;               // cells across the paths' box, each way

struct Edge {
    IntPoint a, b;
};

bool Cross(const Edge& e, const Edge& f) {
    auto side = [](const IntPoint& p, const IntPoint& q, const IntPoint& r) {
        int64_t c = Cross(p, q, r);
        return (c > 0) - (c < 0);
    };
    return side(e.a, e.b, f.a) * side(e.a, e.b, f.b) < 0 && side(f.a, f.b, e.a) * side(f.a, f.b, e.b) < 0;
}

// The number of proper crossings between the edges: counted when there are few pairs, else
// estimated from a fixed sample of pairs (the same for the same paths).
size_t EstimatedCrossings(const Paths& paths) {
    std::vector<Edge> edges;
    for (const Path& path : paths)
        for (size_t i = 0; i < path.size(); ++i) edges.push_back({path[i], path[(i + 1) % path.size()]});
    const uint64_t m = edges.size();
    if (m < 4) return 0;
    const uint64_t pairs = m * (m - 1) / 2;
    if (pairs <= kCrossingSamples) {
        size_t n = 0;
        for (size_t i = 0; i < m; ++i)
            for (size_t j = i + 1; j < m; ++j) n += Cross(edges[i], edges[j]);
        return n;
    }
    uint64_t state = 0x9E3779B97F4A7C15ull, hits = 0;
    for (uint32_t k = 0; k < kCrossingSamples; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        size_t i = static_cast<size_t>((state >> 33) % m);
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        size_t j = static_cast<size_t>((state >> 33) % m);
        if (i != j) hits += Cross(edges[i], edges[j]);
    }
    return static_cast<size_t>(static_cast<double>(hits) * static_cast<double>(pairs) / kCrossingSamples);
}

void ResolveOnAGrid(const Paths& paths, ResolvedPaths& result) {
    Box all = BoundsOf(paths[0]);
    for (const Path& path : paths) {
        Box b = BoundsOf(path);
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX), std::max(all.maxY, b.maxY)};
    }
    const double width = static_cast<double>(all.maxX - all.minX) / kGridCells;
    const double height = static_cast<double>(all.maxY - all.minY) / kGridCells;
    if (!(width > 0) || !(height > 0)) return;
    // Filled runs of the row below, still open as rectangles: [from, to) columns, starting row.
    struct Open {
        int from, to, row;
    };
    std::vector<Open> open, next;
    auto emit = [&](const Open& o, int rowEnd) {
        double x0 = all.minX + o.from * width, x1 = all.minX + o.to * width;
        double y0 = all.minY + o.row * height, y1 = all.minY + rowEnd * height;
        auto v = [](double x, double y) { return Vector2{static_cast<float>(x / kGrid), static_cast<float>(y / kGrid)}; };
        result.pieces.push_back({v(x0, y0), v(x1, y0), v(x1, y1), v(x0, y1)});
    };
    std::vector<std::pair<double, int>> crossings;  // (x, +1 upwards or -1 downwards)
    for (int row = 0; row <= kGridCells; ++row) {
        std::vector<std::pair<int, int>> runs;
        if (row < kGridCells) {
            const double y = all.minY + (row + 0.5) * height;
            crossings.clear();
            for (const Path& path : paths)
                for (size_t i = 0; i < path.size(); ++i) {
                    const IntPoint& a = path[i];
                    const IntPoint& b = path[(i + 1) % path.size()];
                    bool up = a.Y <= y && y < b.Y, down = b.Y <= y && y < a.Y;
                    if (!up && !down) continue;
                    double t = (y - a.Y) / static_cast<double>(b.Y - a.Y);
                    crossings.emplace_back(a.X + t * (b.X - a.X), up ? 1 : -1);
                }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0, runFrom = -1;
            size_t at = 0;
            for (int col = 0; col < kGridCells; ++col) {
                const double x = all.minX + (col + 0.5) * width;
                while (at < crossings.size() && crossings[at].first < x) winding += crossings[at++].second;
                if (winding != 0 && runFrom < 0) runFrom = col;
                if (winding == 0 && runFrom >= 0) {
                    runs.emplace_back(runFrom, col);
                    runFrom = -1;
                }
            }
            if (runFrom >= 0) runs.emplace_back(runFrom, kGridCells);
        }
        // A run the same as one open below carries it on; open ones with no such run end here.
        next.clear();
        for (const Open& o : open) {
            auto same = std::find(runs.begin(), runs.end(), std::pair<int, int>(o.from, o.to));
            if (same == runs.end()) {
                emit(o, row);
            } else {
                next.push_back(o);
                runs.erase(same);
            }
        }
        for (const auto& [from, to] : runs) next.push_back({from, to, row});
        std::swap(open, next);
    }
}

// The enclosed area of any paths, by union: exact, but its time grows faster than the points.
void ResolveByUnion(const Paths& paths, int maxVertices, ResolvedPaths& result) {
    // 1. The paths, cut into cells.
    Paths input;
    for (Path cleaned : paths) {
        // Repeated points, straight runs and there-and-back spikes enclose nothing: dropping
        // them first leaves less than half the edges of a strip's outline.
        ClipperLib::CleanPolygon(cleaned);
        if (cleaned.size() >= 3) input.push_back(std::move(cleaned));
    }
    if (input.empty()) return;
    if (EstimatedCrossings(input) > kMaxCrossings) {
        result.problem = "its paths cross themselves too often to resolve exactly; their area is taken on a grid";
        ResolveOnAGrid(input, result);
        return;
    }
    size_t points = 0;
    for (const Path& path : input) points += path.size();
    std::vector<Paths> cells;
    CutIntoCells(input, 0, 64 + 8 * points / kMaxCellPoints, cells);

    // 2. Each cell's enclosed area as simple polygons without holes.
    RegionSplitter splitter{result.problem, {}, 64 + 8 * points / kMaxRegionPoints};
    for (const Paths& cell : cells) {
        Paths area;
        try {
            // Strictly simple (no polygon touching itself) is what ear clipping needs; in a cell of
            // a few dozen points it costs little.
            ClipperLib::Clipper clipper;
            clipper.StrictlySimple(true);
            clipper.AddPaths(cell, ClipperLib::ptSubject, true);
            clipper.Execute(ClipperLib::ctUnion, area, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        } catch (const std::exception& e) {
            result.problem = std::string("the clipper refused the paths: ") + e.what();
            continue;
        }
        try {
            splitter.Split(area, 0);
        } catch (const std::exception& e) {
            result.problem = std::string("the clipper could not split a hole: ") + e.what();
        }
    }
    std::vector<Path>& simple = splitter.simple;

    // 3. Triangles, merged into convex pieces.
    for (Path& polygon : simple) AddPieces(polygon, maxVertices, 0, result);
}

}  // namespace

ResolvedPaths PolygonPathResolver::Resolve(const std::vector<std::vector<Vector2>>& paths, int maxVertices) {
    ResolvedPaths result;
    maxVertices = std::max(maxVertices, 3);
    Paths input;
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        if (!PathIsUsable(path)) {
            result.problem = "a path has a point that is not a number or lies beyond +-16000";
            continue;
        }
        input.push_back(ToPath(path));
    }
    std::vector<Loop> loops;
    for (const Path& path : input) SplitIntoLoops(path, loops);
    std::vector<bool> needsUnion = LoopsNeedingUnion(loops);
    if (std::all_of(needsUnion.begin(), needsUnion.end(), [](bool b) { return b; })) {
        // Nothing adds up simply (an ordinary polygon, say): the paths go whole to the union.
        ResolveByUnion(input, maxVertices, result);
        return result;
    }
    Paths rest;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (needsUnion[i]) rest.push_back(std::move(loops[i].points));
        else AddConvexLoop(std::move(loops[i].points), maxVertices, result);
    }
    if (!rest.empty()) ResolveByUnion(rest, maxVertices, result);
    return result;
}

}  // namespace engine
