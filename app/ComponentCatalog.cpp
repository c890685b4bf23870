#include "app/ComponentCatalog.h"

#include "app/DemoComponents.h"
#include "app/MeshEffectsDemo.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/input/InputComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/physics3d/Physics3DComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/core/ZoLibComponents.h"
#include "game/data/DataComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/services/EffectsComponents.h"
#include "game/stage/LocationComponents.h"
#include "game/stage/MeshEffectComponents.h"
#include "game/stage/StageComponents.h"

namespace vorro_app {

void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::ComponentRegistry::Get();
    engine::RegisterRenderComponents(registry);
    engine::RegisterRenderAssets();
    engine::RegisterUIComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAudioAssets();
    engine::RegisterAnimationComponents(registry);
    engine::RegisterAnimationAssets();
    engine::RegisterPhysics2DComponents(registry);
    engine::RegisterPhysics2DAssets();
    engine::RegisterPhysics3DComponents(registry);
    engine::RegisterNavigationComponents(registry);
    RegisterZoLibCoreComponents(registry);
    App::Core::RegisterDataComponents(registry);
    RegisterServicesComponents(registry);
    App::Vorro::RegisterStageComponents(registry);
    RegisterLocationComponents(registry);
    RegisterMeshEffectComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterDemoComponents(registry);
    RegisterMeshEffectsDemoComponents(registry);
}

}  // namespace vorro_app
