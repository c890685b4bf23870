/*
 * Holds a mesh's vertex attributes and index lists and keeps them consistent. An optional
 * attribute is either empty or as long as the vertex list, index lists hold whole triangles that
 * point at existing vertices, and at least one sub-mesh remains. The attribute and triangle
 * setters log and ignore data that breaks this, so vertices must be set first. Changes touch the
 * version, which tells caches that their derived data is out of date.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->set_name(name() + " (Instance)");
    return copy;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    tangents_.clear();
    // One empty sub-mesh is left rather than none, so sub-mesh 0 can be filled again straight
    // after Clear.
    subMeshes_.assign(1, {});
    bounds_ = {};
    Touch();
}

void Mesh::set_vertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    size_t n = vertices_.size();
    // With an unchanged count the old attributes stay. After moving vertices, call
    // RecalculateNormals if the shape changed, as the stored normals still describe the old one.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    if (tangents_.size() != n) tangents_.clear();
    // Triangles that now point past the end cannot be drawn; keep the rest.
    for (auto& sub : subMeshes_) {
        // One bad index empties the whole list: going from 8 vertices to 4, a sub-mesh that uses
        // index 5 loses all its triangles. The sub-mesh itself stays, so the later ones keep their
        // numbers and materials.
        bool bad = std::any_of(sub.begin(), sub.end(), [n](int i) { return i < 0 || static_cast<size_t>(i) >= n; });
        if (bad) sub.clear();
    }
    RecalculateBounds();
    Touch();
}

template <class T> static bool SameLength(const std::vector<T>& attr, size_t n, const char* what) {
    // An empty list passes for any vertex count, which is how a caller removes an attribute.
    if (attr.empty() || attr.size() == n) return true;
    Log::Error(std::string("Mesh.") + what + ": " + std::to_string(attr.size()) + " entries for " +
               std::to_string(n) + " vertices; ignored");
    return false;
}

void Mesh::set_normals(std::vector<Vector3> n) {
    if (!SameLength(n, vertices_.size(), "normals")) return;
    normals_ = std::move(n);
    Touch();
}

void Mesh::set_uv(std::vector<Vector2> uv) {
    if (!SameLength(uv, vertices_.size(), "uv")) return;
    uv_ = std::move(uv);
    Touch();
}

void Mesh::set_colors(std::vector<Color> c) {
    if (!SameLength(c, vertices_.size(), "colors")) return;
    colors_ = std::move(c);
    Touch();
}

void Mesh::set_tangents(std::vector<Vector4> t) {
    if (!SameLength(t, vertices_.size(), "tangents")) return;
    tangents_ = std::move(t);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

void Mesh::set_triangles(std::vector<int> indices) {
    if (!ValidIndices(indices, 0)) return;
    subMeshes_.assign(1, std::move(indices));
    RecalculateBounds();
    Touch();
}

void Mesh::set_subMeshCount(int count) {
    // A count of 0 or less becomes 1. Growing adds empty sub-meshes; shrinking drops the last ones
    // with their triangles.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // The function returns a reference, so a bad sub-mesh number needs an empty list that outlives
    // the call.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Callers run this before they store anything, so a refused list leaves the old triangles in
// place. It stops at the first bad index, which keeps the log to one line.
bool Mesh::ValidIndices(const std::vector<int>& indices, int subMesh) const {
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) + ": " +
                   std::to_string(indices.size()) + " indices is not a whole number of triangles; ignored");
        return false;
    }
    for (int i : indices)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) + ": index " + std::to_string(i) +
                       " is outside the " + std::to_string(vertexCount()) + " vertices; ignored");
            return false;
        }
    return true;
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh '" + name() + "': no sub-mesh " + std::to_string(subMesh) + " (count " +
                   std::to_string(subMeshCount()) + ")");
        return;
    }
    if (!ValidIndices(indices, subMesh)) return;
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    // Recalculating overwrites a box given through set_bounds; pass false to keep that box.
    if (calculateBounds) RecalculateBounds();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        Touch();
        return;
    }
    // Starts from the first vertex, not from zero, which would pull the origin into the box: x
    // values 3 and 5 give 3 to 5, not 0 to 5. Vertices that no triangle uses count as well.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.SetMinMax(lo, hi);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (auto& sub : subMeshes_)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            // The indices are not checked here; this relies on ValidIndices and set_vertices
            // having kept them in range.
            Vector3 a = vertices_[sub[t]], b = vertices_[sub[t + 1]], c = vertices_[sub[t + 2]];
            // Front faces wind clockwise seen from the front in this left-handed frame.
            Vector3 face = Vector3::Cross(b - a, c - a);
            // The face vector is added without normalizing. Its length is twice the triangle's
            // area, so larger triangles pull a shared vertex's normal further their way.
            n[sub[t]] += face;
            n[sub[t + 1]] += face;
            n[sub[t + 2]] += face;
        }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

}  // namespace engine
