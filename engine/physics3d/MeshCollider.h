#pragma once
// A collider shaped by a triangle mesh in the collider's frame. As a static collider it is
// the exact triangles; on a body, or with `convex` set, it is their convex hull. Given a Mesh
// (sharedMesh), it follows that mesh: a change to the mesh reaches the collider at the next
// physics step.
#include <memory>
#include <vector>

#include "engine/physics3d/Collider.h"
#include "engine/render/Mesh.h"

class btTriangleMesh;

namespace engine {

class MeshCollider final : public Collider {
    VORRO_COMPONENT(MeshCollider)

public:
    MeshCollider();
    ~MeshCollider() override;

    // Vertex positions and triangle indices, three per triangle (a mesh's vertex and index
    // lists). Refused with a log line when an index points past the vertices or the count is
    // not a multiple of three.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    void ClearMesh();
    // The mesh this collider follows (its vertices and every sub-mesh's triangles); null
    // stops following and keeps the last shape.
    void set_sharedMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool convex() const { return convex_; }
    void set_convex(bool value);

    void Reflect(Reflector& r) override;
    void OnEnable() override;

protected:
    btCollisionShape* CreateShape(Vector3 scale, bool mustBeConvex) override;
    void RefreshShapeSource() override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
    std::shared_ptr<Mesh> sharedMesh_;
    uint64_t followedVersion_ = 0;
    bool followed_ = false;  // the shape holds sharedMesh_ as of followedVersion_
    std::unique_ptr<btTriangleMesh> triangles_;  // the exact shape's triangles (Bullet keeps a pointer)
};

}  // namespace engine
