#pragma once
// Makes the data managers creatable by name from scene files.
namespace engine {
class ComponentRegistry;
}

namespace App::Core {

void RegisterDataComponents(engine::ComponentRegistry& registry);

}  // namespace App::Core
