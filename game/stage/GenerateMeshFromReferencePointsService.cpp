/*
 * Turns a polyline into a chain of boxes. ComputeCorners lays a four-cornered cross-section at
 * each point, and Generate joins each neighbouring pair into six faces. Each face has its own four
 * vertices, so normals are not smoothed across the edges, while adjoining boxes use the same
 * corner positions and meet without a gap.
 */
#include "game/stage/GenerateMeshFromReferencePointsService.h"

using engine::Vector2;
using engine::Vector3;

// Six indices for each four-vertex face, as offsets into one segment's vertices. They fit the
// order of the faces array in Generate, so the two must change together.
const int GenerateMeshFromReferencePointsService::kTriangleTable[kIndicesPerSegment] = {
    0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,  8,  10, 9,  8,  11, 10,
    12, 14, 13, 12, 15, 14, 16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

namespace {

// Normalising a (near) zero vector gives the zero vector: a stroke folding back on itself has a
// zero-width cross-section at the turn.
Vector3 SafeNormalize(Vector3 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3::zero();
}

}  // namespace

std::vector<GenerateMeshFromReferencePointsService::Corners> GenerateMeshFromReferencePointsService::ComputeCorners(
    const std::vector<Vector3>& points, Vector3 lhs, float width, float height, float depth) {
    const size_t n = points.size();
    std::vector<Corners> corners(n);
    const Vector3 drop{0.0f, height, depth};
    for (size_t j = 0; j < n; ++j) {
        Vector3 back = j > 0 ? points[j] - points[j - 1] : Vector3::zero();
        Vector3 ahead = j + 1 < n ? points[j + 1] - points[j] : Vector3::zero();
        // Adding both steps turns the cross-section halfway into a bend: for equal steps right and
        // then up, the direction is about (0.71, 0.71). An end point has only one step to follow.
        Vector3 dir = SafeNormalize(back + ahead);
        Vector3 half = Vector3::Cross(lhs, dir) * (width * 0.5f);
        Corners& c = corners[j];
        c.a = points[j] - half;
        c.b = points[j] + half;
        c.c = c.b - drop;
        c.d = c.a - drop;
    }
    return corners;
}

std::shared_ptr<engine::Mesh> GenerateMeshFromReferencePointsService::Generate(const std::vector<Vector3>& points,
                                                                               Vector3 lhs, float width, float height,
                                                                               float depth) {
    auto mesh = std::make_shared<engine::Mesh>();
    const size_t n = points.size();
    // Too few points give an empty mesh, not a null pointer.
    if (n < 2) return mesh;
    const auto corners = ComputeCorners(points, lhs, width, height, depth);
    const size_t segments = n - 1;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    vertices.reserve(segments * kVerticesPerSegment);
    uv.reserve(segments * kVerticesPerSegment);
    indices.reserve(segments * kIndicesPerSegment);
    for (size_t k = 0; k < segments; ++k) {
        const Corners& p = corners[k];
        const Corners& q = corners[k + 1];
        const Vector3 faces[kVerticesPerSegment] = {
            p.d, p.c, p.b, p.a,  // cap at point k
            q.a, q.b, q.c, q.d,  // cap at point k+1
            q.a, p.a, p.b, q.b,  // A-B side, at the points' depth
            q.c, p.c, p.d, q.d,  // C-D side, towards the viewer
            q.b, p.b, p.c, q.c,  // B-C side
            p.d, p.a, q.a, q.d,  // D-A side
        };
        // Shifts the table to this segment's own vertices: segment 2 starts at vertex 48.
        const int base = static_cast<int>(k) * kVerticesPerSegment;
        vertices.insert(vertices.end(), std::begin(faces), std::end(faces));
        for (int index : kTriangleTable) indices.push_back(base + index);
        // One value for the whole segment, falling to 0 at the last: four segments get 0.75, 0.5,
        // 0.25 and 0.
        float u = 1.0f - std::abs(static_cast<float>(k + 1) / static_cast<float>(segments));
        uv.insert(uv.end(), kVerticesPerSegment, Vector2{u, u});
    }
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(indices));
    // Normals are computed from the vertices and triangles, so both must be set first.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}
