#pragma once
// Registers the 2D physics components with the component registry (scene and prefab files name
// them), and the ".physicsMaterial2D.json" asset kind with Resources.
namespace engine {

class ComponentRegistry;

void RegisterPhysics2DComponents(ComponentRegistry& registry);
// Safe to call more than once.
void RegisterPhysics2DAssets();

}  // namespace engine
