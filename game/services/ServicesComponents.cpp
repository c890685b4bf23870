#include "game/services/ServicesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/services/HapTicWithDuration.h"
#include "game/services/HapTicWithInterval.h"
#include "game/services/SoundManager.h"

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<ZoLib::SoundManager>();
    registry.Register<App::Core::HapTicWithDuration>();
    registry.Register<App::Core::HapTicWithInterval>();
}
