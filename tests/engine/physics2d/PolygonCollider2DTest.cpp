/*
 * Checks how polygon paths become collision shapes by comparing the collider with a separate,
 * plain implementation of the non-zero winding rule. The path helpers make outlines, a polygon is
 * built from them inside a live PhysicsRuntime, a frame is run, and a grid of points is then put
 * to both the collider and the rule. Other tests drop balls or strips to see the shapes hold in
 * simulation, or capture the log to check which inputs are reported. Two tests at the end call the
 * resolver directly, with no world, and examine the convex pieces it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics2DTestKit.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/PolygonPathResolver.h"

using namespace engine;
using namespace engine::testing;

namespace {

using Path = std::vector<Vector2>;

// Reference: whether the paths enclose a point, by the non-zero winding rule.
bool Encloses(const std::vector<Path>& paths, Vector2 p) {
    // Counts how often a ray from p towards +x crosses the outline: up adds one, down takes one
    // away. In the anticlockwise unit square, p = (0.5, 0.5) meets only the right edge, which goes
    // up with side = 0.5, so the winding is 1. The left edge goes down but also has side = 0.5, so
    // it lies behind the ray and is not counted.
    int winding = 0;
    for (const Path& path : paths)
        for (size_t i = 0; i < path.size(); ++i) {
            Vector2 a = path[i], b = path[(i + 1) % path.size()];
            float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // One end of the height test is closed and the other open, so a corner level with p
            // counts for one of its two edges, not both, and a level edge counts for neither.
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            else if (a.y > p.y && b.y <= p.y && side < 0) --winding;
        }
    return winding != 0;
}

// Distance from p to the nearest edge, counting the edge that closes each path. With no edges it
// stays at 1e9, which reads as far from everything.
float DistanceToPaths(const std::vector<Path>& paths, Vector2 p) {
    float best = 1e9f;
    for (const Path& path : paths)
        for (size_t i = 0; i < path.size(); ++i) {
            Vector2 a = path[i], b = path[(i + 1) % path.size()], ab = b - a;
            // Paths here repeat points on purpose. An edge of zero length would divide zero by
            // zero, so it is measured as its single point, t = 0.
            float t = ab.sqrMagnitude() > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude()) : 0.0f;
            best = std::min(best, Vector2::Distance(p, a + ab * t));
        }
    return best;
}

// Starts at angle 0 and turns anticlockwise, or clockwise when asked: with four sides the second
// corner is at 90 or at -90 degrees. A clockwise polygon inside an anticlockwise one brings the
// winding back to 0 and so cuts a hole.
Path RegularPolygon(int sides, float radius, Vector2 center = {}, bool clockwise = false) {
    Path path;
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(clockwise ? -i : i) / static_cast<float>(sides);
        path.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return path;
}

// Corners alternate between the two radii, starting with an outer one at angle 0. Star(7, ...) has
// 14 corners, 180 / 7 = 25.7 degrees apart, and turns anticlockwise.
Path Star(int points, float outer, float inner) {
    Path path;
    for (int i = 0; i < 2 * points; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        path.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return path;
}

// Signed shoelace area: positive for anticlockwise paths, negative for clockwise ones. Adding an
// outer path and its clockwise hole therefore gives the area of the ring directly.
float Area(const Path& path) {
    float twice = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        Vector2 a = path[i], b = path[(i + 1) % path.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Needs a PhysicsRuntime made beforehand, as each caller does. The shapes are looked at after a
// frame has run.
PolygonCollider2D* MakePolygon(const std::vector<Path>& paths, const std::string& name = "Polygon") {
    Entik* e = Entik::Create(name);
    auto* polygon = e->AddComponent<PolygonCollider2D>();
    // A new collider already holds a pentagon. Clearing the count first keeps it out of the result
    // when `paths` is empty.
    polygon->set_pathCount(0);
    for (size_t i = 0; i < paths.size(); ++i) polygon->SetPath(static_cast<int>(i), paths[i]);
    return polygon;
}

// Points of a grid over the paths' box, away from their outlines, where the collider and the
// winding rule disagree.
int Disagreements(PolygonCollider2D* polygon, const std::vector<Path>& paths) {
    // One range serves both axes, so the grid is a square from the smallest to the largest
    // coordinate of either. With no points at all lo stays above hi, the loops do not run and the
    // result is 0.
    float lo = 1e9f, hi = -1e9f;
    for (auto& path : paths)
        for (Vector2 v : path) {
            lo = std::min({lo, v.x, v.y});
            hi = std::max({hi, v.x, v.y});
        }
    int wrong = 0;
    // The 0.1 margin also samples outside the outline, so a shape that spills over its path is
    // caught as well as one that leaves gaps.
    for (float x = lo - 0.1f; x <= hi + 0.1f; x += 0.05f)
        for (float y = lo - 0.1f; y <= hi + 0.1f; y += 0.05f) {
            Vector2 p{x, y};
            // Right at an edge the two answers may differ by rounding alone, so a band of 0.02 on
            // either side is left out. It must stay well below the 0.05 half-width of the strips
            // tested here, or their insides would not be sampled.
            if (DistanceToPaths(paths, p) < 0.02f) continue;
            if (polygon->OverlapPoint(p) != Encloses(paths, p)) ++wrong;
        }
    return wrong;
}

TEST(PolygonCollider2DTest, GetPathKeepsThePathExactlyAsGiven) {
    PhysicsRuntime p;
    // Crosses itself and repeats two points, the kind of input that resolving has to alter. What
    // GetPath returns must be the given path, not the resolved one.
    Path crossing{{0, 0}, {2, 2}, {2, 2}, {2, 0}, {0, 2}, {1, 5}, {1, 5}};
    PolygonCollider2D* polygon = MakePolygon({crossing});
    p.Frames(1);
    EXPECT_EQ(polygon->pathCount(), 1);
    EXPECT_EQ(polygon->GetPath(0), crossing);
    EXPECT_EQ(polygon->GetTotalPointCount(), 7);
    // Index 2 lies past the only path, so the count grows to 3 and the skipped index 1 becomes an
    // empty path.
    polygon->SetPath(2, {{5, 5}, {6, 5}, {6, 6}});
    EXPECT_EQ(polygon->pathCount(), 3);
    EXPECT_TRUE(polygon->GetPath(1).empty());
}

// The last two points show which way up it is: 0.45 above the centre is covered, 0.45 below is
// not. That fits a regular pentagon of radius 0.5 standing on a side, whose lower edge is 0.5 x
// cos 36 = 0.405 down.
TEST(PolygonCollider2DTest, ANewColliderIsAPentagon) {
    PhysicsRuntime p;
    Entik* e = Entik::Create("Fresh");
    auto* polygon = e->AddComponent<PolygonCollider2D>();
    p.Frames(1);
    EXPECT_EQ(polygon->GetPath(0).size(), 5u);
    EXPECT_TRUE(polygon->OverlapPoint({0, 0}));
    EXPECT_TRUE(polygon->OverlapPoint({0, 0.45f}));
    EXPECT_FALSE(polygon->OverlapPoint({0, -0.45f}));
}

TEST(PolygonCollider2DTest, AStripOutlineWithItsSpikesCollidesLikeTheStrip) {
    PhysicsRuntime p;
    LogCapture log;
    Path points;
    // 31 points give 30 segments, and StripOutline writes 12 points for each, 360 in total, many
    // of them repeated or doubling back.
    for (int i = 0; i <= 30; ++i) points.push_back({-3.0f + 0.2f * static_cast<float>(i), 0.0f});
    PolygonCollider2D* strip = MakePolygon({StripOutline(points, 0.1f)}, "Strip");
    Entik* ball = MakeBall({0.1f, 3});
    p.Frames(150);
    // Calling front() on an empty log would be invalid, but gtest evaluates the streamed message
    // only when the check fails, and then there is a line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_GT(strip->shapeCount(), 0);
    // The strip's top is at 0.05: the ball lies on it, not sunk in and not fallen through.
    EXPECT_NEAR(PositionOf(ball).y, 0.55f, 0.03f);
}

TEST(PolygonCollider2DTest, ACurvedStripOutlineCoversTheAreaItEncloses) {
    PhysicsRuntime p;
    LogCapture log;
    // A sine wave bends both ways and has slopes up to 1. Even there, a point 0.2 straight above
    // the line is still about 0.2 x cos 45 = 0.14 away from it, well outside the half-width of
    // 0.05, which the last check of this test relies on.
    Path points;
    for (int i = 0; i <= 40; ++i) {
        float x = 0.15f * static_cast<float>(i);
        points.push_back({x, std::sin(x)});
    }
    Path outline = StripOutline(points, 0.1f);
    PolygonCollider2D* strip = MakePolygon({outline}, "Curve");
    p.Frames(1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Disagreements(strip, {outline}), 0);
    // Well away from the stroke, nothing.
    for (Vector2 q : points) EXPECT_FALSE(strip->OverlapPoint({q.x, q.y + 0.2f}));
}

TEST(PolygonCollider2DTest, StrokesThatTurnBackSharplyCoverWhatTheirOutlineEncloses) {
    // At a turn back the strip's outline folds over itself and turns the other way, so its
    // windings cancel where the folds overlap.
    struct Case {
        const char* name;
        float turn;  // radians between one leg and the next
        float leg;
    };
    // At 3.1 radians a leg of 0.8 comes back only 0.8 x sin 3.1 = 0.033 to the side of the one
    // before. That is less than the strip's width of 0.1, so neighbouring legs overlap along their
    // length.
    for (const Case& c : std::vector<Case>{{"zig-zag", 2.8f, 0.5f}, {"hairpins", 3.1f, 0.8f}, {"right angles", 1.57f, 0.3f}}) {
        SCOPED_TRACE(c.name);
        Path points{{0, 0}};
        float heading = 0;
        for (int leg = 0; leg < 8; ++leg) {
            for (int i = 1; i <= 4; ++i)
                points.push_back(points.back() + Vector2{std::cos(heading), std::sin(heading)} * (c.leg / 4));
            // The turn is added and then taken off again, so legs alternate between heading 0 and
            // heading c.turn. With 1.57 this gives a staircase.
            heading += leg % 2 == 0 ? c.turn : -c.turn;
        }
        Path outline = StripOutline(points, 0.1f);
        PhysicsRuntime p;
        LogCapture log;
        PolygonCollider2D* strip = MakePolygon({outline}, "Stroke");
        p.Frames(1);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_EQ(Disagreements(strip, {outline}), 0);
    }
}

TEST(PolygonCollider2DTest, CrossingAndNestedPathsEncloseWhatTheWindingRuleSays) {
    struct Case {
        const char* name;
        std::vector<Path> paths;
    };
    Path star5;  // a pentagram drawn in one crossing stroke: its centre is wound twice
    // Each corner is 144 degrees on from the last, so the stroke joins every second corner of a
    // pentagon and goes round the centre twice in five edges.
    for (int i = 0; i < 5; ++i) {
        float a = Mathf::PI * 0.5f + 4.0f * Mathf::PI * static_cast<float>(i) / 5.0f;
        star5.push_back({2.0f * std::cos(a), 2.0f * std::sin(a)});
    }
    // The rule asks for a winding other than zero, whatever its sign: the bow tie's lobes wind +1
    // and -1 and both are filled, as is the clockwise square at -1. In the two rings the winding
    // going inwards is 1, 0, 1, 0, so the gap between them and the innermost hole stay open.
    std::vector<Case> cases = {
        {"bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"pentagram", {star5}},
        {"ring", {RegularPolygon(24, 2.0f), RegularPolygon(24, 1.0f, {}, true)}},
        {"two rings, one inside the other's hole",
         {RegularPolygon(16, 3.0f), RegularPolygon(16, 2.5f, {}, true), RegularPolygon(16, 1.5f),
          RegularPolygon(16, 1.0f, {}, true)}},
        {"concave star", {Star(7, 2.0f, 0.7f)}},
        {"forty-gon", {RegularPolygon(40, 1.5f)}},
        {"clockwise square", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
        // Loops of opposite turning: apart both count, where they overlap they cancel.
        {"figure eight through one point", {{{0, 0}, {1, -1}, {1, 1}, {0, 0}, {-1, -1}, {-1, 1}}}},
        {"squares of opposite turning overlapping", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 0}, {1, 2}, {3, 2}, {3, 0}}}},
        {"square and its hole in one path through shared points",
         {{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}}},
        {"triangles turning both ways, stacked",
         {{{0, 0}, {2, 0}, {1, 2}, {0, 0}, {1, 2}, {2, 0}, {0, 0}, {1, 2}, {-1, 1}}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRuntime p;
        LogCapture log;
        PolygonCollider2D* polygon = MakePolygon(c.paths);
        p.Frames(1);
        EXPECT_EQ(Disagreements(polygon, c.paths), 0);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(PolygonCollider2DTest, PathsThatEncloseNothingMakeNoShapeAndOneLogLine) {
    // None of these has an inside: the points lie on one line, coincide, are too few, or include
    // one that is not a number.
    std::vector<std::pair<const char*, Path>> cases = {
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"two points", {{0, 0}, {1, 0}}},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"there and back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {"not a number", {{0, 0}, {1, std::nanf("")}, {1, 1}}},
    };
    for (auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        PhysicsRuntime p;
        LogCapture log;
        PolygonCollider2D* polygon = MakePolygon({path}, "Scribble");
        // Three frames, so that a report repeated in each of them would give three lines and break
        // the limit of two below.
        p.Frames(3);
        EXPECT_EQ(polygon->shapeCount(), 0);
        int lines = 0;
        for (auto& line : log.Lines()) lines += line.find("PolygonCollider2D on 'Scribble'") != std::string::npos;
        EXPECT_GE(lines, 1);
        EXPECT_LE(lines, 2);  // "not a number" names the bad point as well
        // Nothing else may be logged: the lines naming this collider must be the whole log.
        EXPECT_EQ(log.Lines().size(), static_cast<size_t>(lines));
    }
}

// Having no path at all is a normal state, unlike a path that encloses nothing, and must not be
// reported.
TEST(PolygonCollider2DTest, AnEmptyColliderIsQuiet) {
    PhysicsRuntime p;
    LogCapture log;
    PolygonCollider2D* polygon = MakePolygon({});
    p.Frames(2);
    EXPECT_EQ(polygon->shapeCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PolygonCollider2DTest, ThePathFollowsTheTransformsScale) {
    PhysicsRuntime p;
    PolygonCollider2D* square = MakePolygon({{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}});
    // Doubling x puts the square's side at 1.0, so 0.9 is inside, while y keeps its half-height of
    // 0.5 and 0.7 is outside. GetPath still returns the unscaled local points.
    square->transform()->set_localScale({2, 1, 1});
    p.Frames(1);
    EXPECT_TRUE(square->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(square->OverlapPoint({0, 0.7f}));
    EXPECT_EQ(square->GetPath(0)[1], (Vector2{0.5f, -0.5f}));
}

TEST(PolygonCollider2DTest, ADrawnLineBodyFallsAndLandsWithBothColliders) {
    PhysicsRuntime p;
    MakeStaticBox({0, 0}, {20, 1});
    Path points;
    for (int i = 0; i < 20; ++i) points.push_back({-2.0f + 0.2f * static_cast<float>(i), 0.0f});
    Entik* line = Entik::Create("Mesh");
    line->transform()->set_position({0, 3, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints(points);
    // Equal to half the strip's width, so both colliders have their underside 0.05 below the line.
    // On a box whose top is at 0.5 the body comes to rest at 0.55.
    edge->set_edgeRadius(0.05f);
    auto* polygon = line->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, StripOutline(points, 0.1f));
    Rigidbody2D* body = line->AddComponent<Rigidbody2D>();
    body->set_mass(10.0f);
    p.Frames(150);
    EXPECT_EQ(edge->attachedRigidbody(), body);
    EXPECT_EQ(polygon->attachedRigidbody(), body);
    // The mass set by hand must survive having two colliders on the body.
    EXPECT_EQ(body->mass(), 10.0f);
    EXPECT_NEAR(PositionOf(line).y, 0.55f, 0.02f);
    // 0.04 above the centre line is within the edge's radius of 0.05, so the edge collider counts
    // its thickness as part of itself.
    EXPECT_TRUE(edge->OverlapPoint({0.1f, PositionOf(line).y + 0.04f}));
}

TEST(PolygonPathResolverTest, AStarDrawnTwiceOverCoversWhatItEncloses) {
    // A drawn line's outline along 600 points 0.11 apart round a five-pointed star, twice round and
    // each lap a little turned: resolving it once took the clipper minutes.
    Path centre;
    const float step = 0.11f;
    float t = 0;
    while (centre.size() < 600) {
        // t counts star edges, five to a lap: its whole part gives lap and edge, and f is how far
        // along that edge it is. At t = 6.25 that is lap 1, edge 1, f = 0.25.
        int lap = static_cast<int>(t / 5.0f), edge = static_cast<int>(t - lap * 5.0f);
        float f = t - lap * 5.0f - edge;
        auto corner = [&](int k) {
            float a = Mathf::PI * 0.5f + static_cast<float>(k) * 4.0f * Mathf::PI / 5.0f + 0.05f * lap;
            return Vector2{3.5f * std::cos(a), 3.5f * std::sin(a)};
        };
        Vector2 p = corner(edge) + (corner(edge + 1) - corner(edge)) * f;
        if (centre.empty() || Vector2::Distance(p, centre.back()) >= step) centre.push_back(p);
        // An edge is 2 x 3.5 x sin 72 = 6.66 long, so one increment moves about 0.013. Along an
        // edge, a kept point therefore overshoots the spacing by no more than that.
        t += 0.002f;
    }
    std::vector<Path> paths{StripOutline(centre, 0.1f)};
    PhysicsRuntime p;
    LogCapture log;
    PolygonCollider2D* polygon = MakePolygon(paths);
    p.Frames(1);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_GT(polygon->shapeCount(), 0);
    // Of some 20,000 points sampled, a very few may fall in the slivers between the laps, which
    // are filled (the physics engine's skin closes them anyway).
    EXPECT_LE(Disagreements(polygon, paths), 3);
}

TEST(PolygonPathResolverTest, PiecesAreConvexSmallAndCoverTheArea) {
    struct Case {
        const char* name;
        std::vector<Path> paths;
        float area;
        size_t maxPieces;  // well below the triangles of a plain triangulation
    };
    // The inner path is clockwise, so its Area is negative and the sum below is the ring without
    // its hole: 12.475 - 3.119 = 9.356.
    Path ringOuter = RegularPolygon(30, 2.0f), ringInner = RegularPolygon(30, 1.0f, {}, true);
    Path star = Star(9, 3.0f, 1.0f);
    // Plain triangulation would give 16 triangles for the star, 60 for the ring and 58 for the
    // sixty-gon. A convex piece of 8 corners replaces at most 6 triangles, so with just its own
    // corners the sixty-gon needs at least 10 pieces, which is its limit.
    std::vector<Case> cases = {
        {"star", {star}, Area(star), 12},
        {"ring", {ringOuter, ringInner}, Area(ringOuter) + Area(ringInner), 40},
        {"sixty-gon", {RegularPolygon(60, 1.0f)}, Area(RegularPolygon(60, 1.0f)), 10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResolvedPaths resolved = PolygonPathResolver::Resolve(c.paths, 8);
        EXPECT_TRUE(resolved.problem.empty()) << resolved.problem;
        float total = 0;
        for (const Path& piece : resolved.pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_GE(piece.size(), 3u);
            for (size_t i = 0; i < piece.size(); ++i) {
                Vector2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
                // Each corner must turn left or go straight on. The small negative allowance takes
                // up rounding where three points are nearly in line.
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-6f);  // convex, anticlockwise
            }
            total += Area(piece);
        }
        // Overlapping pieces would raise the sum and gaps would lower it.
        EXPECT_NEAR(total, c.area, 1e-3f * c.area);
        EXPECT_LE(resolved.pieces.size(), c.maxPieces);
    }
}

}  // namespace

namespace {

// Inside means on the left of each edge, so the piece must be convex and anticlockwise. A point
// exactly on an edge counts as inside, so one on the border between two grid squares is not
// missed.
bool InPiece(const std::vector<Vector2>& piece, Vector2 p) {
    for (size_t i = 0; i < piece.size(); ++i) {
        Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
    }
    return true;
}

}  // namespace

TEST(PolygonPathResolverTest, APathThatCrossesItselfMillionsOfTimesIsTakenOnAGridAndSaysSo) {
    // A star of 2,001 points on a circle of radius 5 joining every 500th: each edge crosses about
    // a thousand others. Its winding number is 500 within 3.5 of the centre, falling to 1 at the rim.
    std::vector<Vector2> star;
    for (int i = 0; i < 2001; ++i) {
        // The remainder is taken in whole numbers, so the angle stays within one turn and keeps
        // its float precision; the largest product, 2000 x 500, fits an int. 500 and 2001 share no
        // factor, so each point of the circle is visited once.
        float a = 2.0f * Mathf::PI * static_cast<float>((i * 500) % 2001) / 2001.0f;
        star.push_back({5.0f * std::cos(a), 5.0f * std::sin(a)});
    }
    auto resolved = PolygonPathResolver::Resolve({star}, 8);
    // Here `problem` is a notice, not a failure: it says the result is approximate, and the pieces
    // are still returned.
    EXPECT_NE(resolved.problem.find("grid"), std::string::npos) << resolved.problem;
    ASSERT_FALSE(resolved.pieces.empty());
    auto covered = [&](Vector2 p) {
        for (const auto& piece : resolved.pieces)
            if (InPiece(piece, p)) return true;
        return false;
    };
    for (const auto& piece : resolved.pieces) {
        // Pieces taken from the grid are four-cornered. Their corners may stick out past the
        // circle but not past its bounding square, whose corners are 5 x sqrt 2 from the centre.
        EXPECT_EQ(piece.size(), 4u);
        for (Vector2 v : piece) EXPECT_LE(v.magnitude(), 5.0f * std::sqrt(2.0f) + 1e-3f);
    }
    for (Vector2 p : {Vector2{0, 0}, Vector2{3, 0}, Vector2{0, -3}, Vector2{-2, 2}}) EXPECT_TRUE(covered(p)) << p.x << "," << p.y;
    // These lie 6.9 from the centre, outside the circle but inside its bounding square, so a grid
    // filled from side to side would fail here.
    for (Vector2 p : {Vector2{4.9f, 4.9f}, Vector2{-4.9f, -4.9f}}) EXPECT_FALSE(covered(p)) << p.x << "," << p.y;
}
