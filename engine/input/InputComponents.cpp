/*
 * Registers EventSystem, the input layer's component, with the registry it is given.
 */
#include "engine/input/InputComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/EventSystem.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) { registry.Register<EventSystem>(); }

}  // namespace engine
