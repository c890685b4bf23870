#pragma once
// Registers the walking-character components.
namespace engine {
class ComponentRegistry;
}

void RegisterCharacterComponents(engine::ComponentRegistry& registry);
