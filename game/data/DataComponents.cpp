/*
 * Registers the two data managers, RequestDataManager and RemoteSettingsManager, with whatever
 * registry the caller passes, keeping no state of its own.
 */
#include "game/data/DataComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/RemoteSettingsManager.h"
#include "game/data/RequestDataManager.h"

namespace App::Core {

void RegisterDataComponents(engine::ComponentRegistry& registry) {
    registry.Register<RequestDataManager>();
    registry.Register<RemoteSettingsManager>();
}

}  // namespace App::Core
