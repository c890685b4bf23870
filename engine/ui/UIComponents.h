#pragma once
// Makes the UI layer's components known by name for scene files.
namespace engine {

class ComponentRegistry;

void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
