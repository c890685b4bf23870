#pragma once
// What the stroke benchmarks share: a runtime with the stage's components and the "Line"
// resource, stepping the physics once a frame, and the gentle wave they draw.
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/stage/Line.h"
#include "game/stage/StageComponents.h"

struct LineBenchWorld {
    LineBenchWorld() {
        auto& registry = engine::ComponentRegistry::Get();
        engine::RegisterPhysics2DComponents(registry);
        engine::RegisterPhysics2DAssets();
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssets();
        App::Vorro::RegisterStageComponents(registry);
        engine::InitAssets(VORRO_ASSET_DIR);
        prefab = engine::Resources::LoadPrefab("Line");
        // One physics step in every frame: with frames timed by the clock, a quick frame would
        // often run no step, and a released line would build its shapes in some other frame.
        rt.SetFixedFrameTime(0.02f);
    }
    App::Vorro::Line* NewLine() { return engine::Instantiate(prefab)->GetComponent<App::Vorro::Line>(); }
    // Point i of a wave across the playing field (not every one 0.1 from the last: a line keeps
    // only those that are).
    static engine::Vector3 WavePoint(int i) {
        float s = static_cast<float>(i) * 0.11f;
        return {s * 0.3f - 8.0f, std::sin(s) * 2.0f, 0};
    }

    engine::Runtime rt;
    engine::Entik* prefab = nullptr;
};
