/*
 * Adds the background changer's type to the registry the caller passes in.
 */
#include "game/stage/LocationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/stage/LocationChanger.h"

void RegisterLocationComponents(engine::ComponentRegistry& registry) {
    registry.Register<App::Core::LocationChanger>();
}
