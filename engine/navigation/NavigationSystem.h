#pragma once
// The navigation mesh of the running game, one per runtime: built by a NavMeshSurface (or by code
// from triangles) and read by every NavMeshAgent.
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavigationSystem : public EngineModule {
public:
    static NavigationSystem& Current();

    // The mesh agents plan on; null before the first good build.
    const NavMesh* navMesh() const { return mesh_.get(); }
    // Replaces the mesh only when the build succeeds; a failed build keeps the old one.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const NavMeshBuildSettings& settings);
    void Clear() { mesh_.reset(); }
    // Counts successful builds, so agents know their path was planned on an older mesh.
    int buildCount() const { return builds_; }

private:
    std::unique_ptr<NavMesh> mesh_;
    int builds_ = 0;
};

}  // namespace engine
