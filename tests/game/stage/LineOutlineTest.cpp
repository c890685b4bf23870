// A long stroke's colliders: built on its points thinned within a tolerance, never further from
// the drawn stroke than that; short strokes keep every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/RenderComponents.h"
#include "game/stage/GenerateMeshFromReferencePointsService.h"
#include "game/stage/Line.h"
#include "game/stage/LineOutline.h"
#include "game/stage/StageComponents.h"

using namespace engine;
using App::Vorro::Line;
using App::Vorro::LineOutline;

namespace {

// Points 0.11 apart along a curve.
std::vector<Vector3> Along(int count, const std::function<Vector2(float)>& at) {
    std::vector<Vector3> points{Vector3(at(0.0f))};
    // The parameter moves in steps far smaller than the spacing, so each accepted point lies just
    // over 0.11 from the last. The curve must keep moving away from its last point, or the loop
    // would not end.
    for (float t = 0.0f; static_cast<int>(points.size()) < count; t += 0.0005f) {
        Vector3 p(at(t));
        if ((p - points.back()).magnitude() >= 0.11f) points.push_back(p);
    }
    return points;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    // Clamping t measures to the nearer end when the foot of the perpendicular falls outside the
    // segment. For a = (0, 0), b = (2, 0) and p = (3, 1), t = 1.5 becomes 1 and the distance is
    // √2. The floor of 1e-12 avoids dividing by zero when a equals b.
    float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(Vector2::Dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return (p - (a + ab * t)).magnitude();
}

struct Stroke {
    const char* name;
    std::vector<Vector3> points;
};

// The order matters, as the exact-limit test takes the wave by index 1. The last shape runs back
// and forth between x = 0 and x = 2 while drifting slowly upward: t = 1 and t = 3 both give x = 1.
std::vector<Stroke> Strokes() {
    return {
        {"straight", Along(1000, [](float t) { return Vector2{t, 0.5f * t}; })},
        {"wave", Along(1000, [](float t) { return Vector2{t, std::sin(t)}; })},
        {"scribble", Along(1000, [](float t) {
             return Vector2{2.6f * std::sin(1.7f * t) + 0.9f * std::sin(5.3f * t + 1.0f),
                            3.4f * std::sin(2.3f * t + 0.4f) + 1.1f * std::cos(4.1f * t)};
         })},
        {"there and back", Along(1000, [](float t) { return Vector2{std::fmod(t, 4.0f) < 2.0f ? std::fmod(t, 2.0f) : 2.0f - std::fmod(t, 2.0f), 0.01f * t}; })},
    };
}

TEST(LineOutlineTest, ThinnedPointsAreDrawnOnesAndEveryDroppedOneLiesWithinTheTolerance) {
    for (const Stroke& stroke : Strokes()) {
        SCOPED_TRACE(stroke.name);
        const auto& points = stroke.points;
        auto kept = LineOutline::Simplify(points, LineOutline::kTolerance);
        ASSERT_GE(kept.size(), 2u);
        EXPECT_LT(kept.size(), points.size());
        EXPECT_EQ(kept.front(), points.front());
        EXPECT_EQ(kept.back(), points.back());
        // In order, each kept point a drawn one; each drawn one near the kept segment around it.
        size_t at = 0;
        // Here "at" is the drawn index of kept point k. Searching forward from it for the next
        // kept point proves that order is preserved and that no point was invented.
        for (size_t k = 0; k + 1 < kept.size(); ++k) {
            ASSERT_EQ(points[at], kept[k]);
            size_t next = at + 1;
            while (next < points.size() && points[next] != kept[k + 1]) ++next;
            ASSERT_LT(next, points.size()) << "kept point " << k + 1 << " is not a later drawn point";
            // A run between kept points is also capped in length, so even a perfectly straight
            // stroke keeps intermediate points.
            EXPECT_LE(next - at, static_cast<size_t>(LineOutline::kMaxRun));
            for (size_t i = at + 1; i < next; ++i)
                EXPECT_LE(DistanceToSegment(points[i].xy(), kept[k].xy(), kept[k + 1].xy()), LineOutline::kTolerance + 1e-6f)
                    << "point " << i;
            at = next;
        }
    }
}

TEST(LineOutlineTest, StrokesUpToTheExactLimitKeepEveryPoint) {
    auto wave = Strokes()[1].points;
    // Exactly kExactUpTo points must come back unchanged, and a single point more must already
    // trigger thinning.
    std::vector<Vector3> shortStroke(wave.begin(), wave.begin() + LineOutline::kExactUpTo);
    EXPECT_EQ(LineOutline::ColliderPoints(shortStroke), shortStroke);
    std::vector<Vector3> longer(wave.begin(), wave.begin() + LineOutline::kExactUpTo + 1);
    EXPECT_LT(LineOutline::ColliderPoints(longer).size(), longer.size());
}

TEST(LineOutlineTest, TheStripOutlineIsTheOutlineReadFromTheStripMesh) {
    for (const Stroke& stroke : Strokes()) {
        SCOPED_TRACE(stroke.name);
        std::vector<Vector3> points(stroke.points.begin(), stroke.points.begin() + 40);
        auto mesh = GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, Line::_Width, 0.0f, Line::_Height);
        const auto& vertices = mesh->vertices();
        const int n = static_cast<int>(vertices.size());
        std::vector<Vector2> read;
        // Each drawn point owns four consecutive vertices. The outline takes the first of each
        // group going forward and the last of each coming back: with 8 vertices the order is 0, 4,
        // 7, 3.
        for (int i = 0; i < n; i += 4) read.push_back(vertices[i].xy());
        for (int i = n - 1; i >= 0; i -= 4) read.push_back(vertices[i].xy());
        // The comparison is exact, so StripOutline must arrive at the same floating-point values
        // as the mesh generator.
        EXPECT_EQ(LineOutline::StripOutline(points, {0, 0, 1}, Line::_Width, 0.0f, Line::_Height), read);
    }
}

class LongLineTest : public ::testing::Test {
protected:
    // Types are registered before the assets are initialised, so the prefab loaded in the test can
    // resolve its components.
    LongLineTest() {
        auto& registry = ComponentRegistry::Get();
        RegisterPhysics2DComponents(registry);
        RegisterPhysics2DAssets();
        RegisterRenderComponents(registry);
        RegisterRenderAssets();
        App::Vorro::RegisterStageComponents(registry);
        InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(0.02f);
        rt.Module<Physics2DWorld>().set_gravity({0, 0});  // the body stays where it was drawn
    }
    Runtime rt;
};

TEST_F(LongLineTest, AReleasedLongStrokeIsSolidAlongTheDrawnStripAndNothingBeyondTheTolerance) {
    // An arc of radius 20: no part of the strip overlaps another.
    auto points = Along(600, [](float t) { return Vector2{20.0f * std::sin(t / 20.0f), 20.0f - 20.0f * std::cos(t / 20.0f)}; });
    Line* line = Instantiate(Resources::LoadPrefab("Line"))->GetComponent<Line>();
    for (const Vector3& p : points) line->AddPoints(p);
    // The points are at least 0.11 apart, and the line must accept every one of them, or the
    // indices used below would not match.
    ASSERT_EQ(line->Points().size(), points.size());
    auto* host = Entik::Create("host")->AddComponent<Component>();
    // Done is a coroutine, so a component has to run it; a separate host object does so here, and
    // the colliders are inspected after two frames.
    host->StartCoroutine(line->Done());
    rt.RunFrames(2);
    ASSERT_NE(line->body(), nullptr);
    auto edge = line->edgeCollider()->points();
    // From 600 drawn points, fewer than 150 may remain on the edge collider.
    EXPECT_LT(edge.size(), points.size() / 4);
    EXPECT_EQ(edge.size(), LineOutline::ColliderPoints(points).size());
    // A released line is covered by two colliders together, so a point counts as solid if either
    // one contains it.
    auto solid = [&](Vector2 p) { return line->edgeCollider()->OverlapPoint(p) || line->polygonCollider()->OverlapPoint(p); };
    const float half = Line::_Width * 0.5f, tolerance = LineOutline::kTolerance;
    // The end points are skipped because the direction is taken from the neighbours on both sides;
    // every seventh point is sampled.
    for (size_t i = 1; i + 1 < points.size(); i += 7) {
        Vector2 p = points[i].xy();
        Vector2 d = (points[i + 1].xy() - points[i - 1].xy()).normalized();
        Vector2 across{-d.y, d.x};
        for (float side : {-1.0f, 1.0f}) {
            // Thinning may move the border by up to the tolerance either way, so samples stay
            // 0.002 clear of that band: just inside it must be solid, just outside it must be
            // empty.
            EXPECT_TRUE(solid(p + across * (side * (half - tolerance - 0.002f)))) << "inside the strip at point " << i;
            EXPECT_FALSE(solid(p + across * (side * (half + tolerance + 0.002f)))) << "beyond the strip at point " << i;
        }
    }
}

}  // namespace
