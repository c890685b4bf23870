#pragma once
// A runtime with every component type and the game's assets, for stage tests.
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioComponents.h"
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
    }
    engine::Entik* Spawn(const std::string& prefab, engine::Vector3 at, engine::Transform* parent = nullptr) {
        engine::Entik* e = engine::Instantiate(engine::Resources::LoadPrefab(prefab), parent);
        if (e) e->transform()->set_position(at);
        return e;
    }
    engine::Entik* Ground(engine::Vector3 at, engine::Vector2 size) {
        auto* g = engine::Entik::Create("Ground");
        g->transform()->set_position(at);
        g->AddComponent<engine::BoxCollider2D>()->set_size(size);
        return g;
    }
    engine::Runtime rt;
};

}  // namespace vorro_test
