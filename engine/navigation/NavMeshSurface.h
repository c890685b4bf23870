#pragma once
// Bakes the navigation mesh from the scene's static 3D colliders (boxes and meshes without a
// rigid body, on the layers of `layerMask`) when it starts, and again on BuildNavMesh().
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshSurface final : public Component {
    VORRO_COMPONENT(NavMeshSurface)

public:
    // Collects the geometry and builds; false (keeping the old mesh) when nothing walkable is found.
    bool BuildNavMesh();
    // The world triangles the last build used.
    static void CollectGeometry(int layerMask, std::vector<Vector3>& vertices, std::vector<int>& indices);

    NavMeshBuildSettings& settings() { return settings_; }
    void Reflect(Reflector& r) override;
    void Start() override;

private:
    NavMeshBuildSettings settings_;
    int layerMask_ = ~0;
};

}  // namespace engine
