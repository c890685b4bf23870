/*
 * Looks up the current runtime's navigation module and builds into a fresh NavMesh, so a failed
 * build never touches the one in use.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Runtime.h"

namespace engine {

NavigationSystem& NavigationSystem::Current() { return Runtime::Current().Module<NavigationSystem>(); }

bool NavigationSystem::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                             const NavMeshBuildSettings& settings) {
    auto mesh = std::make_unique<NavMesh>();
    if (!mesh->Build(vertices, indices, settings)) return false;
    // Destroys the previous mesh, so a pointer from navMesh() must not be kept across builds.
    mesh_ = std::move(mesh);
    ++builds_;
    return true;
}

}  // namespace engine
