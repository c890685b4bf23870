#pragma once
// Makes the game services' components creatable by name from scene files.
namespace engine {
class ComponentRegistry;
}

void RegisterServicesComponents(engine::ComponentRegistry& registry);
