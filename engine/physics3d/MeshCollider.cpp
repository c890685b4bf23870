/*
 * Keeps a triangle list and makes either the exact triangle shape or a convex hull from it. The
 * list is set by hand or copied from a shared mesh, whose version number is checked before each
 * sync so that a changed mesh is copied again. Both ways go through SetMesh, which checks
 * everything before it replaces anything.
 */
#include "engine/physics3d/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/BulletSupport.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error(Describe() + ": " + std::to_string(indices.size()) + " indices do not make whole triangles; kept the old mesh");
        return false;
    }
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Error(Describe() + ": index " + std::to_string(i) + " points past the " + std::to_string(vertices.size()) +
                       " vertices; kept the old mesh");
            return false;
        }
    for (const Vector3& v : vertices)
        if (!bullet::IsFinite(v)) {
            Log::Error(Describe() + ": a vertex is not a number; kept the old mesh");
            return false;
        }
    // Reached only when the whole input has passed, so a refused mesh leaves the old vertices and
    // indices together.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkShapeDirty();
    return true;
}

void MeshCollider::ClearMesh() {
    vertices_.clear();
    indices_.clear();
    MarkShapeDirty();
}

void MeshCollider::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    followed_ = false;
    RefreshShapeSource();
}

void MeshCollider::RefreshShapeSource() {
    // Nothing to do without a shared mesh or while its version is the one already copied.
    if (!sharedMesh_ || (followed_ && sharedMesh_->version() == followedVersion_)) return;
    followed_ = true;
    // Recorded before SetMesh runs, so a mesh it refuses is logged once and tried again only when
    // its version changes.
    followedVersion_ = sharedMesh_->version();
    SetMesh(sharedMesh_->vertices(), sharedMesh_->triangles());
}

void MeshCollider::OnEnable() {
    // A mesh set by a scene file is taken at once, so the geometry is there before the first step.
    RefreshShapeSource();
    Collider::OnEnable();
}

void MeshCollider::set_convex(bool value) {
    convex_ = value;
    MarkShapeDirty();
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("convex", convex_);
    r("sharedMesh", sharedMesh_);
}

btCollisionShape* MeshCollider::CreateShape(Vector3 scale, bool mustBeConvex) {
    if (indices_.empty()) return nullptr;  // no mesh yet: nothing to collide with, nothing to say
    // Scale is baked into the points, since the Bullet shape itself is left unscaled.
    auto at = [&](int i) { return bullet::To(Vector3::Scale(vertices_[static_cast<size_t>(i)], scale)); };

    if (convex_ || mustBeConvex) {
        if (!convex_)
            Log::Warning(Describe() + ": a body needs a convex shape; it collides as the mesh's convex hull");
        auto* hull = new btConvexHullShape();
        // Shared vertices are added once per use. Passing false puts off the bounds until all
        // points are in, and optimizeConvexHull then drops the points the hull does not need.
        for (int i : indices_) hull->addPoint(at(i), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    // The Bullet shape keeps a pointer to these triangles, so they must outlive it. The world
    // releases the old shape before it asks for a new one, which lets this assignment free the old
    // triangles.
    triangles_ = std::make_unique<btTriangleMesh>();
    for (size_t t = 0; t + 2 < indices_.size(); t += 3)
        triangles_->addTriangle(at(indices_[t]), at(indices_[t + 1]), at(indices_[t + 2]), false);
    return new btBvhTriangleMeshShape(triangles_.get(), true);
}

}  // namespace engine
