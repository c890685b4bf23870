/*
 * Hands the effect component types to the registry in one call and keeps no state; another effect
 * needs its include and its line here.
 */
#include "game/services/EffectsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/services/FastBlur.h"
#include "game/services/PostEffect.h"
#include "game/services/PostProcessCamera.h"
#include "game/services/PostProcessLayer.h"

void RegisterEffectsComponents(engine::ComponentRegistry& registry) {
    registry.Register<FastBlur>();
    registry.Register<ZoLib::PostEffect>();
    registry.Register<App::Core::PostProcessCamera>();
    registry.Register<PostProcessLayer>();
}
