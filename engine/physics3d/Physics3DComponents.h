#pragma once
// Registers the 3D physics components with the component registry.
namespace engine {

class ComponentRegistry;

void RegisterPhysics3DComponents(ComponentRegistry& registry);

}  // namespace engine
