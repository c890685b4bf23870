// Scene and prefab files: parsed, then built into entiks with every engine component type known.
#include <memory>

#include "FuzzSupport.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/RenderComponents.h"

namespace {

engine::Runtime* runtime = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorro_fuzz::Quiet();
    runtime = new engine::Runtime();
    auto& registry = engine::ComponentRegistry::Get();
    engine::RegisterPhysics2DComponents(registry);
    engine::RegisterPhysics2DAssets();
    engine::RegisterRenderComponents(registry);
    engine::RegisterRenderAssets();
    engine::RegisterAnimationComponents(registry);
    engine::RegisterAnimationAssets();
    engine::InitAssets(VORRO_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto doc = engine::JsonText::Parse(vorro_fuzz::Text(data, size), error);
    // Text that does not parse ends the run here as a normal result; what goes on is well-formed
    // JSON, though its shape may still be nothing like a scene.
    if (!doc) return 0;
    {
        // The scene lives only in this block, so it is gone before the same document is built a
        // second time as a prefab.
        engine::Scene scene("Fuzz");
        engine::ReadSceneJson(*doc, "fuzz.scene.json", scene);
        // Destroyed at once: no frame runs in this target, so a destroy put off to the end of the
        // frame would leave the roots waiting.
        for (auto* root : scene.GetRootEntiks()) engine::Object::DestroyImmediate(root);
    }
    std::unique_ptr<engine::Entik> prefab = engine::ReadPrefabJson(*doc, "fuzz.prefab.json");
    // Whatever the reader accepted must also survive being written; the output itself is dropped.
    if (prefab) engine::WriteEntikJson(prefab.get());
    return 0;
}
