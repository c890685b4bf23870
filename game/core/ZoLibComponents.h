#pragma once
// Makes the shared game library's core components creatable by name from scene files.
namespace engine {
class ComponentRegistry;
}

void RegisterZoLibCoreComponents(engine::ComponentRegistry& registry);
