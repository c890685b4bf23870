/*
 * Fills the engine's component registry and its asset kinds once per process, so that scene and
 * asset files can refer to them. The engine's modules register first, then the game's, then the
 * demos'. Component calls are handed the one shared registry, while the asset calls take no
 * argument. Player::Start runs this before it opens the asset folder and loads the first scene.
 */
#include "app/ComponentCatalog.h"

#include "demos/DemoComponents.h"
#include "demos/MeshEffectsDemo.h"
#include "demos/WalkersDemo.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/input/InputComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/physics3d/Physics3DComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "engine/video/VideoComponents.h"
#include "game/core/ZoLibComponents.h"
#include "game/data/DataComponents.h"
#include "game/flow/AttSceneManager.h"
#include "game/flow/FlowComponents.h"
#include "game/privacy/PrivacyComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/services/EffectsComponents.h"
#include "game/stage/CharacterComponents.h"
#include "game/stage/LocationComponents.h"
#include "game/stage/MeshEffectComponents.h"
#include "game/stage/StageComponents.h"
#include "game/ui/ScreensComponents.h"

namespace vorro_app {

// A second call returns at once, so a caller needn't know whether another has already registered.
// The guard is a plain bool without a lock, so the first call must not race with another thread's.
void RegisterEverything() {
    static bool done = false;
    if (done) return;
    // Set before the work rather than after it, so a call made from inside one of the
    // registrations below would also return at once instead of starting over.
    done = true;
    auto& registry = engine::ComponentRegistry::Get();
    engine::RegisterRenderComponents(registry);
    engine::RegisterRenderAssets();
    engine::RegisterUIComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAudioAssets();
    engine::RegisterVideoComponents(registry);
    engine::RegisterVideoAssets();
    engine::RegisterAnimationComponents(registry);
    engine::RegisterAnimationAssets();
    engine::RegisterPhysics2DComponents(registry);
    engine::RegisterPhysics2DAssets();
    engine::RegisterPhysics3DComponents(registry);
    engine::RegisterNavigationComponents(registry);
    RegisterZoLibCoreComponents(registry);
    App::Core::RegisterDataComponents(registry);
    RegisterServicesComponents(registry);
    Qv::RegisterPrivacyComponents(registry);
    // Registered by its type right here, where the neighbouring lines each call a module's own
    // function.
    registry.Register<App::Core::AttSceneManager>();
    App::Vorro::RegisterStageComponents(registry);
    RegisterLocationComponents(registry);
    RegisterMeshEffectComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterScreensComponents(registry);
    RegisterFlowComponents(registry);
    RegisterDemoComponents(registry);
    RegisterMeshEffectsDemoComponents(registry);
    RegisterWalkersDemoComponents(registry);
}

}  // namespace vorro_app
