/*
 * Hands four component types to the registry it is given, one Register call for each, and keeps no
 * state of its own.
 */
#include "game/stage/CharacterComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/stage/HumanAnimatorIK.h"
#include "game/stage/NavMeshMover.h"
#include "game/stage/NavMeshTargetPoint.h"
#include "game/stage/RagdollToggle.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<App::Core::NavMeshMover>();
    registry.Register<App::Core::NavMeshTargetPoint>();
    registry.Register<App::Core::RagdollToggle>();
    registry.Register<App::Core::HumanAnimatorIK>();
}
