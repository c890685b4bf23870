/*
 * Makes the animation layer known to the engine: its two component types go to the given registry,
 * its two file kinds to the asset loaders. The loader list is shared by the whole program, so it
 * is searched before anything is added.
 */
#include "engine/animation/AnimationComponents.h"

#include <algorithm>
#include <typeindex>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

// An entry counts as present only if extension and asset type both match, so the same extension
// may still be registered for another type.
template <class T> void AddLoaderOnce(const std::string& extension, Resources::Loader loader) {
    auto& loaders = AssetDatabase::Loaders();
    auto type = std::type_index(typeid(T));
    bool present = std::any_of(loaders.begin(), loaders.end(),
                               [&](const AssetDatabase::LoaderEntry& e) { return e.extension == extension && e.type == type; });
    if (!present) Resources::RegisterLoader<T>(extension, std::move(loader));
}

}  // namespace

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<Animation>();
}

void RegisterAnimationAssets() {
    AddLoaderOnce<AnimationClip>(".anim.json", &LoadAnimationClipFile);
    AddLoaderOnce<AnimatorController>(".controller.json", &LoadAnimatorControllerFile);
}

}  // namespace engine
