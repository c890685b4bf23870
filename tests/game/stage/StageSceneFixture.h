/*
 * Drives the stage scene as a player would, without a window or a real mouse. The constructor adds
 * the remaining component types to those StageTestWorld registers and swaps in the null renderer
 * and the scripted input. Play loads the scene and runs it up to the playing state, and the other
 * helpers rely on the controller it stores. Stroke only queues mouse events for coming frames, so
 * a test has to run frames, usually with RunUntil, before it looks at the result.
 */
#pragma once
// The real stage scene ("VorroStage") played alone on the null renderer, with scripted mouse
// input in screen pixels and helpers that turn world points into screen points.
#include <gtest/gtest.h>

#include "StageTestWorld.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics3d/Physics3DComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIComponents.h"
#include "game/core/ZoLibComponents.h"
#include "game/data/DataComponents.h"
#include "game/services/EffectsComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/stage/GameController.h"
#include "game/stage/GameServiceLocator.h"
#include "game/stage/LocationComponents.h"

namespace vorro_test {

class StageSceneFixture : public ::testing::Test {
protected:
    StageSceneFixture() {
        auto& registry = engine::ComponentRegistry::Get();
        engine::RegisterInputComponents(registry);
        engine::RegisterUIComponents(registry);
        engine::RegisterPhysics3DComponents(registry);
        RegisterZoLibCoreComponents(registry);
        App::Core::RegisterDataComponents(registry);
        RegisterServicesComponents(registry);
        RegisterEffectsComponents(registry);
        RegisterLocationComponents(registry);
        // Replaces the 0.02 s step set by StageTestWorld. RunSeconds and the frame limits in the
        // tests count on 60 frames to the second.
        world.rt.SetFixedFrameTime(1.0f / 60.0f);
        world.rt.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
        // The input system takes ownership of the backend; script is a plain pointer for queuing
        // events and must not be deleted.
        script = world.rt.Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
    }

    // Loads the scene with layout `stageNo` and runs until play starts.
    void Play(int stageNo = 1) {
        ASSERT_TRUE(world.rt.LoadSceneNow("VorroStage"));
        // The creator exists only once the scene is loaded, and it gets its number before the
        // first frame runs.
        for (auto* creator : engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(stageNo);
        controller = dynamic_cast<App::Vorro::GameController*>(GameServiceLocator::GetGameController());
        ASSERT_NE(controller, nullptr);
        statuses.clear();
        // AddTo ties the subscription to the controller, so a later Play, which loads a new
        // controller, subscribes afresh.
        controller->ObservableStatus().Subscribe([this](kInGameStatus s) { statuses.push_back(s); }).AddTo(controller);
        // 120 frames are 2 s, well over the 33 frames the start takes, so a scene that never
        // starts fails here instead of hanging.
        for (int i = 0; i < 120 && Status() != kInGameStatus::Playing; ++i) world.rt.Frame();
        ASSERT_EQ(Status(), kInGameStatus::Playing);
    }
    kInGameStatus Status() const { return controller->ObservableStatus().value(); }
    App::Vorro::Stage* stage() const { return controller->stage(); }
    engine::Vector2 Screen(engine::Vector3 worldPoint) const {
        return engine::Camera::main()->WorldToScreenPoint(worldPoint).xy();
    }
    // Events are queued for the next frame at the earliest, since the current one has already run.
    long long Next() { return world.rt.time().frameCount + 1; }
    // A stroke through world points, one point per frame, released at the end; returns the frame after.
    long long Stroke(std::vector<engine::Vector3> points, bool release = true) {
        // With three points and a next frame of 34, the press falls on 34, the moves on 35 and 36,
        // the release on 37, and 38 is returned. Without the release the result is 37. The list
        // must hold at least one point.
        long long f = Next();
        script->MouseDown(f, Screen(points[0]));
        for (size_t i = 1; i < points.size(); ++i) script->MouseMove(++f, Screen(points[i]));
        if (release) script->MouseUp(++f, Screen(points.back()));
        return f + 1;
    }
    void RunUntil(long long frame) {
        while (world.rt.time().frameCount < frame) world.rt.Frame();
    }
    // Adding one half rounds to the nearest frame, so a product that lands just under a whole
    // number does not lose a frame.
    void RunSeconds(float s) { world.rt.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    std::vector<engine::Vector3> Segment(engine::Vector3 a, engine::Vector3 b, float step = 0.15f) const {
        std::vector<engine::Vector3> out;
        // A length of 1 with the default step gives 6 steps and so 7 points, both ends included.
        // At least one step is kept, so two equal ends give the same point twice and no division
        // by zero.
        int n = std::max(1, static_cast<int>((b - a).magnitude() / step));
        for (int i = 0; i <= n; ++i) out.push_back(engine::Vector3::Lerp(a, b, static_cast<float>(i) / n));
        return out;
    }
    std::vector<App::Vorro::Ball*> Balls() const { return engine::Entik::FindObjectsOfType<App::Vorro::Ball>(); }

    StageTestWorld world;
    engine::ScriptedInput* script = nullptr;
    // Set by Play for the scene loaded last; Status and stage dereference it and need a successful
    // Play first.
    App::Vorro::GameController* controller = nullptr;
    std::vector<kInGameStatus> statuses;
};

}  // namespace vorro_test
