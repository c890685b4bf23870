#pragma once
// Registers the navigation components.
namespace engine {
class ComponentRegistry;
void RegisterNavigationComponents(ComponentRegistry& registry);
}  // namespace engine
