#pragma once
// Makes the screen effects' components creatable by name from scene files.
namespace engine {
class ComponentRegistry;
}

void RegisterEffectsComponents(engine::ComponentRegistry& registry);
