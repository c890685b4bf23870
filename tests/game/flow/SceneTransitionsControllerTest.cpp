/*
 * Steps a screen-cover transition frame by frame and checks the cover's visibility, its _Threshold
 * value and when callbacks run. The fixture builds a small scene with the controller on the root
 * object and the cover image below it, and the tests then call the controller directly. A
 * threshold of 1 means fully covered and 0 fully clear: a transition in runs from 1 to 0 and hides
 * the cover, a transition out shows it and runs from 0 to 1. Game time moves only when a test runs
 * frames, so checks made right after a call see its immediate effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/flow/SceneTransitionsController.h"

namespace {

using App::Core::SceneTransitionsController;

class SceneTransitionsControllerTest : public ::testing::Test {
protected:
    SceneTransitionsControllerTest() {
        // At 0.05 s a frame, a 0.5 s transition takes ten frames. The tests run 11, so the end is
        // passed even if the float steps add up to slightly less than 0.5.
        rt.SetFixedFrameTime(0.05f);
        rt.CreateScene("Play");
        auto* root = engine::Entik::Create("SceneTransitions");
        auto* cover = engine::Entik::Create("Cover");
        cover->transform()->SetParent(root->transform());
        image = cover->AddComponent<engine::Image>();
        shared = std::make_shared<engine::Material>("UI/Transition");
        // 0.25 is neither end of a transition, so a write to the shared material would show up as
        // a changed value.
        shared->SetFloat("_Threshold", 0.25f);
        image->set_material(shared);
        // The reference is set before the creation hook runs, as a scene file does.
        rt.BeginLifecycleBatch();
        controller = root->AddComponent<SceneTransitionsController>();
        controller->set_CoverImage(image);
        rt.EndLifecycleBatch();
    }
    engine::Runtime rt;
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Material> shared;
    SceneTransitionsController* controller = nullptr;
};

TEST_F(SceneTransitionsControllerTest, PrepareCoversAtOnceWithoutTouchingTheSharedMaterial) {
    controller->PrepareTransitionIn();
    EXPECT_TRUE(controller->CoverActive());
    EXPECT_FLOAT_EQ(controller->Threshold(), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Threshold"), 0.25f);
}

TEST_F(SceneTransitionsControllerTest, TransitionInUncoversOverItsDurationThenHidesAndCallsBack) {
    controller->PrepareTransitionIn();
    std::vector<bool> coverWhenCalled;
    // Recording the cover's state inside the callback checks two things at once: a result of
    // {false} means one call, made after the cover was hidden.
    controller->TransitionIn(0.5f, [&] { coverWhenCalled.push_back(controller->CoverActive()); });
    rt.RunFrames(5);  // 0.25 s
    EXPECT_GT(controller->Threshold(), 0.0f);
    EXPECT_LT(controller->Threshold(), 1.0f);
    EXPECT_TRUE(coverWhenCalled.empty());
    rt.RunFrames(6);
    EXPECT_EQ(coverWhenCalled, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(controller->Threshold(), 0.0f);
    EXPECT_FALSE(controller->CoverActive());
}

TEST_F(SceneTransitionsControllerTest, TransitionOutLeavesTheCoverUpSoTheNextTransitionInStartsCovered) {
    // Starts with the cover hidden, so the check below shows that TransitionOut itself raises it.
    controller->Disable();
    int called = 0;
    controller->TransitionOut(0.5f, [&] { ++called; });
    EXPECT_TRUE(controller->CoverActive());
    EXPECT_FLOAT_EQ(controller->Threshold(), 0.0f);
    rt.RunFrames(11);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(controller->CoverActive());
    EXPECT_FLOAT_EQ(controller->Threshold(), 1.0f);
    // No flash: the next cycle starts from a fully covered screen.
    controller->PrepareTransitionIn();
    controller->TransitionIn(0.5f);
    // No frame has run since TransitionIn, so this is its starting value.
    EXPECT_FLOAT_EQ(controller->Threshold(), 1.0f);
    EXPECT_TRUE(controller->CoverActive());
}

TEST_F(SceneTransitionsControllerTest, CallbacksMayBeAbsentAndDisableHidesTheCover) {
    controller->TransitionOut(0.1f);
    rt.RunFrames(4);
    controller->TransitionIn(0.1f);
    rt.RunFrames(4);
    EXPECT_FALSE(controller->CoverActive());
    controller->PrepareTransitionIn();
    controller->Disable();
    EXPECT_FALSE(controller->CoverActive());
}

TEST_F(SceneTransitionsControllerTest, ScaledTimeStretchesTheTransition) {
    // Each 0.05 s frame now adds 0.025 s of game time, so 0.5 s needs twenty frames: 11 are too
    // few, 22 are enough.
    rt.time().timeScale = 0.5f;
    int called = 0;
    controller->TransitionOut(0.5f, [&] { ++called; });
    rt.RunFrames(11);  // 0.55 s of real frames, 0.275 s of game time
    EXPECT_EQ(called, 0);
    rt.RunFrames(11);
    EXPECT_EQ(called, 1);
}

}  // namespace
