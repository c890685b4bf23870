#pragma once
// Makes the screens' components (and their buttons' operations) known by name for scene files.
namespace engine {
class ComponentRegistry;
}

void RegisterScreensComponents(engine::ComponentRegistry& registry);
