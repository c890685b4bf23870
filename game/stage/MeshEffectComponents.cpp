/*
 * Adds three component types, from three different namespaces, to the registry the caller passes
 * in.
 */
#include "game/stage/MeshEffectComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/stage/GenieEffect.h"
#include "game/stage/MeshSlice.h"
#include "game/stage/Sector.h"

void RegisterMeshEffectComponents(engine::ComponentRegistry& registry) {
    registry.Register<App::Core::GenieEffect>();
    registry.Register<MeshSlices::MeshSlice>();
    registry.Register<Sectors::Sector>();
}
