#pragma once
// Geometry for MeshFilter/MeshRenderer: vertex positions with optional normals, texture
// coordinates, colours and tangents, and one triangle list per sub-mesh (each sub-mesh is
// drawn with the renderer's material of the same index).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ChangeCounter.h"

namespace engine {

class Mesh final : public Asset {
public:
    Mesh() = default;

    // A separate copy with the same data (what MeshFilter::mesh() hands out).
    std::shared_ptr<Mesh> Clone() const;
    // Removes every vertex and triangle.
    void Clear();

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Attributes whose length no longer matches are dropped, as they cannot describe these vertices.
    void set_vertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> c);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void set_tangents(std::vector<Vector4> t);

    // Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;
    // Makes this a single sub-mesh with these indices; bounds are recalculated.
    void set_triangles(std::vector<int> indices);
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void set_subMeshCount(int count);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Indices outside the vertex list or a length that is not a multiple of 3 are refused with one error line.
    void SetTriangles(std::vector<int> indices, int subMesh, bool calculateBounds = true);

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(Bounds b) {
        bounds_ = b;
        Touch();
    }
    void RecalculateBounds();
    // Face normals averaged over the triangles that share a vertex (vertices that are not shared
    // between faces get flat shading).
    void RecalculateNormals();

    // Changes every time the geometry changes (renderers may cache derived data by it).
    uint64_t version() const { return version_.value(); }

private:
    bool ValidIndices(const std::vector<int>& indices, int subMesh) const;
    void Touch() { version_.Touch(); }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Vector4> tangents_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
    ChangeCounter version_;
};

}  // namespace engine
