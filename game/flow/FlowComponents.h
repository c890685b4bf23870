#pragma once
// Registers the start-up, transition and game-manager components and the debug panel.
namespace engine {
class ComponentRegistry;
}

void RegisterFlowComponents(engine::ComponentRegistry& registry);
