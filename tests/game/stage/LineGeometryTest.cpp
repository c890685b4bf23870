/*
 * Pins down the geometry that turns a list of points into a chain of boxes. The tests look at two
 * stages: the four corners A, B, C and D computed at each point, and the mesh that joins
 * neighbouring cross-sections with 24 vertices and 36 indices per box. Vertex order matters,
 * because the triangle table refers to vertices by position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/stage/GenerateMeshFromReferencePointsService.h"

using engine::Vector2;
using engine::Vector3;
using Service = GenerateMeshFromReferencePointsService;

namespace {

// Left operand of the cross product with the stroke direction; for a stroke in the xy plane the
// result lies in that plane, at right angles to the stroke.
const Vector3 kLhs{0, 0, 1};

std::shared_ptr<engine::Mesh> LineMesh(const std::vector<Vector3>& points) {
    return Service::Generate(points, kLhs, 0.1f, 0.0f, 1.0f);
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

TEST(LineGeometryTest, TwoPointsGiveOneBoxInTheContractedOrder) {
    // The line's own arguments: width 0.1, height 0, depth 1.
    auto mesh = Service::Generate({{1, 0, 0}, {2, 0, 0}}, kLhs, 0.1f, 0.0f, 1.0f);
    ASSERT_EQ(mesh->vertexCount(), 24);
    const Vector3 A0{1, -0.05f, 0}, B0{1, 0.05f, 0}, C0{1, 0.05f, -1}, D0{1, -0.05f, -1};
    const Vector3 A1{2, -0.05f, 0}, B1{2, 0.05f, 0}, C1{2, 0.05f, -1}, D1{2, -0.05f, -1};
    // Six faces of four vertices: start cap, end cap, the side at z = 0, the side at z = -1, then
    // the +y and -y sides. Corners repeat because a vertex belongs to a single face.
    const Vector3 expected[24] = {D0, C0, B0, A0, A1, B1, C1, D1, A1, A0, B0, B1,
                                  C1, C0, D0, D1, B1, B0, C0, C1, D0, A0, A1, D1};
    for (int i = 0; i < 24; ++i) ExpectNear(mesh->vertices()[i], expected[i], "vertex " + std::to_string(i));
    EXPECT_EQ(mesh->triangles(), std::vector<int>(std::begin(Service::kTriangleTable), std::end(Service::kTriangleTable)));
    for (auto& uv : mesh->uv()) EXPECT_EQ(uv, (Vector2{0, 0}));
    EXPECT_EQ(mesh->normals().size(), 24u);
}

TEST(LineGeometryTest, GeneralHeightMovesTheFarCornersDownAsWellAsTowardsTheViewer) {
    auto corners = Service::ComputeCorners({{0, 0, 5}, {0, 1, 5}}, kLhs, 0.4f, 0.5f, 2.0f);
    // Along +y, cross((0,0,1), (0,1,0)) = (-1, 0, 0): A lies to +x.
    ExpectNear(corners[0].a, {0.2f, 0, 5}, "A");
    // B is the point plus half the width times the cross product, here 0.2 * (-1, 0, 0). C and D
    // are B and A moved by (0, -height, -depth), so z goes from 5 to 3.
    ExpectNear(corners[0].b, {-0.2f, 0, 5}, "B");
    ExpectNear(corners[0].c, {-0.2f, -0.5f, 3}, "C");
    ExpectNear(corners[0].d, {0.2f, -0.5f, 3}, "D");
}

TEST(LineGeometryTest, ThreePointsShareTheMiddleCrossSectionAndGradeTheTextureCoordinates) {
    auto mesh = LineMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(mesh->vertexCount(), 48);
    ASSERT_EQ(mesh->triangles().size(), 72u);
    const auto& v = mesh->vertices();
    // The end cap of box 0 (A1, B1 at 4, 5) and the start cap of box 1 (A1, B1 at 24+3, 24+2).
    ExpectNear(v[4], v[24 + 3], "A1 shared");
    ExpectNear(v[5], v[24 + 2], "B1 shared");
    // Middle direction is normalise((1,0,0) + (0,1,0)); h = cross(lhs, d) * 0.05.
    float s = 0.05f / std::sqrt(2.0f);
    ExpectNear(v[4], {1 + s, -s, 0}, "A1 value");
    // Texture coordinates are constant within a box and fall to 0 on the last one.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(mesh->uv()[i], (Vector2{0.5f, 0.5f}));
    for (int i = 24; i < 48; ++i) EXPECT_EQ(mesh->uv()[i], (Vector2{0, 0}));
    // The second box reuses the same index table, shifted by the 24 vertices of the first.
    EXPECT_EQ(mesh->triangles()[36], 24 + 0);
    EXPECT_EQ(mesh->triangles()[71], 24 + 22);
}

TEST(LineGeometryTest, AStrokeThatFoldsBackHasZeroWidthAtTheTurn) {
    auto corners = Service::ComputeCorners({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, kLhs, 0.1f, 0.0f, 1.0f);
    // The directions before and after the turn, (1,0,0) and (-1,0,0), add up to zero, so there is
    // no sideways offset and A and B both fall on the point.
    ExpectNear(corners[1].a, {1, 0, 0}, "A at turn");
    ExpectNear(corners[1].b, {1, 0, 0}, "B at turn");
    EXPECT_NEAR((corners[0].b - corners[0].a).magnitude(), 0.1f, 1e-6f);
}

// A single point has no direction, so no cross-section can be built from it.
TEST(LineGeometryTest, FewerThanTwoPointsGiveAnEmptyMesh) {
    EXPECT_EQ(LineMesh({})->vertexCount(), 0);
    EXPECT_EQ(LineMesh({{3, 3, 0}})->vertexCount(), 0);
    EXPECT_TRUE(LineMesh({{3, 3, 0}})->triangles().empty());
}

}  // namespace
