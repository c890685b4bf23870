#pragma once
// Makes the input layer's components creatable by name from scene and prefab files.
namespace engine {

class ComponentRegistry;

void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
