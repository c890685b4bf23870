#pragma once
// Makes the location changer creatable by name from scene and prefab files.
namespace engine {
class ComponentRegistry;
}

void RegisterLocationComponents(engine::ComponentRegistry& registry);
