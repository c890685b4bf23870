/*
 * Adds UserInputController to the registry the caller passes in.
 */
#include "game/core/ZoLibComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/UserInputController.h"

void RegisterZoLibCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<ZoLib::UserInputController>();
}
