/*
 * Enters the service components in the registry and binds the house ad's click handler to an
 * action name.
 */
#include "game/services/ServicesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UIActions.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/HapTicWithDuration.h"
#include "game/services/HapTicWithInterval.h"
#include "game/services/QvHouseAdController.h"
#include "game/services/SoundManager.h"

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    // This function registers just the types listed here; a new service component needs its own
    // line.
    registry.Register<ZoLib::SoundManager>();
    registry.Register<ZoLib::AdManager>();
    registry.Register<ZoLib::AnalyticsManager>();
    registry.Register<App::Core::HapTicWithDuration>();
    registry.Register<App::Core::HapTicWithInterval>();
    registry.Register<QvHouseAdController>();
    // The action name is a plain string, so it does not follow a rename of the method.
    engine::UIActions::Register<QvHouseAdController>("OnClick", &QvHouseAdController::OnClick);
}
