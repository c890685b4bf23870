/*
 * Gives stage tests a running engine with the game's assets loaded, a fixed frame step, a private
 * save folder and a null audio device. The constructor registers types first, then opens the
 * assets, then points the runtime at the folder. Tests afterwards place prefabs or plain ground in
 * the world and step frames through the public runtime. The destructor deletes the folder.
 */
#pragma once
// A runtime with every component type and the game's assets, for stage tests.
#include <filesystem>

#include <unistd.h>

#include "engine/animation/AnimationComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/stage/StageComponents.h"

namespace vorro_test {

class StageTestWorld {
public:
    StageTestWorld() {
        auto& registry = engine::ComponentRegistry::Get();
        engine::RegisterPhysics2DComponents(registry);
        engine::RegisterPhysics2DAssets();
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssets();
        engine::RegisterAnimationComponents(registry);
        engine::RegisterAnimationAssets();
        engine::RegisterAudioComponents(registry);
        engine::RegisterAudioAssets();
        App::Vorro::RegisterStageComponents(registry);
        engine::InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(0.02f);
        // Saved data goes to a fresh folder, never the user's own.
        dataDir = std::filesystem::temp_directory_path() /
                  ("vorro-stage-test-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        // The name joins process id and object address, and both can come round again, so
        // leftovers of an earlier run are cleared; a missing folder is no error here.
        std::filesystem::remove_all(dataDir);
        rt.application().persistentDataPath = dataDir.string();
        rt.Module<engine::AudioSystem>().OpenDevice(engine::AudioDeviceKind::Null);
    }
    engine::Entik* Spawn(const std::string& prefab, engine::Vector3 at, engine::Transform* parent = nullptr) {
        engine::Entik* e = engine::Instantiate(engine::Resources::LoadPrefab(prefab), parent);
        // Null goes back to the caller when nothing was instantiated.
        if (e) e->transform()->set_position(at);
        return e;
    }
    engine::Entik* Ground(engine::Vector3 at, engine::Vector2 size) {
        auto* g = engine::Entik::Create("Ground");
        g->transform()->set_position(at);
        g->AddComponent<engine::BoxCollider2D>()->set_size(size);
        return g;
    }
    ~StageTestWorld() {
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::filesystem::remove_all(dataDir, ec);
    }
    engine::Runtime rt;
    std::filesystem::path dataDir;
};

}  // namespace vorro_test
