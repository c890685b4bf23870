/*
 * Gathers world-space triangles from the scene's colliders and passes them to the NavigationSystem
 * to build. Boxes and meshes go into one shared vertex and index list, so each shape offsets its
 * indices by the vertices already present. The resulting mesh belongs to the system, not to this
 * component, so a later build by another surface replaces it.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"

namespace engine {
namespace {

// One bit per layer: layer 3 is tested against mask value 8.
bool OnMask(const Component* c, int layerMask) { return (layerMask & (1 << c->entik()->layer())) != 0; }

// Static geometry only: what rides on a body moves, and the mesh would be wrong a moment later.
bool IsStatic(const Collider* c) { return c->attachedRigidbody() == nullptr && !c->isTrigger(); }

void AddBox(const BoxCollider& box, std::vector<Vector3>& v, std::vector<int>& idx) {
    const Transform* t = box.transform();
    Vector3 h = box.size() * 0.5f, c = box.center();
    int base = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the + side in x, y and z: corner 5 (binary 101) is +x, -y,
        // +z. The face table below relies on this numbering.
        Vector3 local{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
        v.push_back(t->TransformPoint(local));
    }
    // Each face wound so that its normal (Recast's cross product) points out of the box.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Splits each quad along its first and third corner: the top face 2, 6, 7, 3 becomes triangles
    // 2-6-7 and 2-7-3.
    for (const auto& f : faces) idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

void AddMesh(const MeshCollider& mesh, std::vector<Vector3>& v, std::vector<int>& idx) {
    const Transform* t = mesh.transform();
    int base = static_cast<int>(v.size());
    for (const Vector3& p : mesh.vertices()) v.push_back(t->TransformPoint(p));
    for (int i : mesh.indices()) idx.push_back(base + i);
}

}  // namespace

// Appends without clearing, so the caller passes empty lists to get only this scene's geometry.
void NavMeshSurface::CollectGeometry(int layerMask, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    for (BoxCollider* box : Entik::FindObjectsOfType<BoxCollider>())
        if (box->isActiveAndEnabled() && IsStatic(box) && OnMask(box, layerMask)) AddBox(*box, vertices, indices);
    for (MeshCollider* mesh : Entik::FindObjectsOfType<MeshCollider>())
        if (mesh->isActiveAndEnabled() && IsStatic(mesh) && OnMask(mesh, layerMask)) AddMesh(*mesh, vertices, indices);
}

bool NavMeshSurface::BuildNavMesh() {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    CollectGeometry(layerMask_, vertices, indices);
    if (indices.empty()) {
        Log::Error("NavMeshSurface on '" + entik()->name() + "': no static box or mesh colliders to build from");
        return false;
    }
    return NavigationSystem::Current().Build(vertices, indices, settings_);
}

// The result can be dropped because each failure has already been logged. Colliders added later
// are missing until the next BuildNavMesh call.
void NavMeshSurface::Start() { BuildNavMesh(); }

// minRegionArea is not among these, so it changes only through settings().
void NavMeshSurface::Reflect(Reflector& r) {
    r("agentRadius", settings_.agentRadius);
    r("agentHeight", settings_.agentHeight);
    r("agentMaxClimb", settings_.agentMaxClimb);
    r("agentMaxSlope", settings_.agentMaxSlope);
    r("cellSize", settings_.cellSize);
    r("cellHeight", settings_.cellHeight);
    r("layerMask", layerMask_);
}

}  // namespace engine
