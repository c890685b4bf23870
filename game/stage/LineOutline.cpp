#include "game/stage/LineOutline.h"

#include <algorithm>

#include "game/stage/GenerateMeshFromReferencePointsService.h"

namespace App::Vorro {

using engine::Vector2;
using engine::Vector3;

namespace {

float SquaredDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float length = Vector2::Dot(ab, ab);
    float t = length > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).sqrMagnitude();
}

// Whether every point strictly between `from` and `to` lies within the tolerance of their segment.
bool Covers(const std::vector<Vector3>& points, size_t from, size_t to, float squaredTolerance) {
    Vector2 a = points[from].xy(), b = points[to].xy();
    for (size_t k = from + 1; k < to; ++k)
        if (SquaredDistanceToSegment(points[k].xy(), a, b) > squaredTolerance) return false;
    return true;
}

}  // namespace

std::vector<Vector3> LineOutline::ColliderPoints(const std::vector<Vector3>& points) {
    return points.size() > kExactUpTo ? Simplify(points, kTolerance) : points;
}

std::vector<Vector3> LineOutline::Simplify(const std::vector<Vector3>& points, float tolerance) {
    if (points.size() < 3 || !(tolerance > 0.0f)) return points;
    const float squared = tolerance * tolerance;
    std::vector<Vector3> kept{points.front()};
    // Greedy: from each kept point, reach as far as one segment covers the points on the way.
    for (size_t from = 0; from + 1 < points.size();) {
        size_t to = from + 1;
        const size_t last = std::min(points.size() - 1, from + static_cast<size_t>(kMaxRun));
        while (to < last && Covers(points, from, to + 1, squared)) ++to;
        kept.push_back(points[to]);
        from = to;
    }
    return kept;
}

std::vector<Vector2> LineOutline::StripOutline(const std::vector<Vector3>& points, Vector3 lhs, float width,
                                               float height, float depth) {
    std::vector<Vector2> path;
    if (points.size() < 2) return path;
    const auto corners = GenerateMeshFromReferencePointsService::ComputeCorners(points, lhs, width, height, depth);
    const size_t segments = points.size() - 1;
    path.reserve(12 * segments);
    // Vertices 0, 4, ..., 20 of segment k: D_k, A_k+1, A_k+1, C_k+1, B_k+1, D_k.
    for (size_t k = 0; k < segments; ++k) {
        const auto& p = corners[k];
        const auto& q = corners[k + 1];
        for (const Vector3& v : {p.d, q.a, q.a, q.c, q.b, p.d}) path.push_back(v.xy());
    }
    // Vertices 23, 19, ..., 3 of segment k, the last segment first: D_k+1, C_k+1, D_k+1, B_k+1, D_k+1, A_k.
    for (size_t k = segments; k-- > 0;) {
        const auto& p = corners[k];
        const auto& q = corners[k + 1];
        for (const Vector3& v : {q.d, q.c, q.d, q.b, q.d, p.a}) path.push_back(v.xy());
    }
    return path;
}

}  // namespace App::Vorro
