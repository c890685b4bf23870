/*
 * Adds the agent and surface component types to the registry that the caller passes in.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>();
    registry.Register<NavMeshSurface>();
}

}  // namespace engine
