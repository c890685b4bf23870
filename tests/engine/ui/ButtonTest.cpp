/*
 * Sends pointer and input events to one button and checks its clicks, its tint and the calls wired
 * to it. The fixture builds the scene and adds a listener that counts clicks, so a test reads the
 * result from one number. Most tests call the UI system directly with screen points; one goes the
 * longer way, from input events through a frame, which needs an EventSystem in the scene. A click
 * takes a press and a release, so tests send them as a pair.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIActions.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A receiver for calls wired by name: the operation has to be registered under a string before a
// press can find it.
class Counter : public Component {
    VORRO_COMPONENT(Counter)
public:
    int clicks = 0;
    void OnClickCount() { ++clicks; }
};

// A 200 x 100 button in the middle of a 750 x 1334 screen: x 275..475, y 617..717.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : ui(750, 1334) {
        auto* r = ui.AddRect("Start", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
        image = ui.AddImage(r, Color::white());
        button = r->entik()->AddComponent<Button>();
        button->onClick().AddListener([this] { ++clicks; });
    }
    UITestScene ui;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    auto& uis = UISystem::Current();
    uis.PointerDown(0, {375, 667});
    EXPECT_TRUE(button->isPressed());
    // The release need not be at the point of the press; it only has to fall on the same button.
    uis.PointerUp(0, {380, 660});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Released elsewhere: no click.
    uis.PointerDown(0, {375, 667});
    uis.PointerUp(0, {100, 100});
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, released on it: no click either.
    uis.PointerDown(0, {100, 100});
    uis.PointerUp(0, {375, 667});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableButtonsIgnorePressesAndShowTheDisabledTint) {
    button->set_interactable(false);
    UISystem::Current().PointerDown(0, {375, 667});
    UISystem::Current().PointerUp(0, {375, 667});
    EXPECT_EQ(clicks, 0);
    ui.Render();
    EXPECT_EQ(image->tint(), button->colors().disabledColor);
}

TEST_F(ButtonTest, PressedTintShowsWhileHeld) {
    UISystem::Current().PointerDown(0, {375, 667});
    ui.Render();
    Color32 held = ui.Pixel(375, 667);
    // The held colour is read from the drawn pixel, with a tolerance of 3 per channel, so 196 to
    // 202 passes.
    EXPECT_TRUE(IsColor(held, 199, 199, 199, 3));
    UISystem::Current().PointerUp(0, {375, 667});
    ui.Render();
    EXPECT_TRUE(IsColor(ui.Pixel(375, 667), 255, 255, 255, 2));
    // The tint leaves the graphic's own colour alone (colour tweens own that).
    EXPECT_EQ(image->color(), Color::white());
}

TEST_F(ButtonTest, SceneWiredCallsReachTheTargetsOperation) {
    UIActions::Register<Counter>("OnClickCount", &Counter::OnClickCount);
    auto* counter = Entik::Create("Title")->AddComponent<Counter>();
    // A reference to the entik (its Transform) finds the component that offers the operation.
    button->onClick().persistentCalls.push_back({Ref<Component>(counter->transform()), "OnClickCount"});
    // One press runs both the wired call and the listener added in code, so both counts go up.
    button->Press();
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(clicks, 1);
    LogCapture log;
    button->onClick().persistentCalls.push_back({Ref<Component>(counter), "NoSuchOperation"});
    // The entry with the unknown name is logged and skipped; the valid entry before it and the
    // listener still run, giving 2 for the counter.
    button->Press();
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
    // A target that is gone is skipped.
    Object::DestroyImmediate(counter->entik());
    button->Press();
    // Only the fixture's count is read here, since the counter object has been destroyed.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, FrameInputReachesButtonsWhileAnEventSystemExists) {
    auto& input = InputSystem::Get();
    input.ApplyFrame({{InputEventType::MouseDown, {375, 667}, 0, 0}});
    ui.rt.Frame();  // no event system yet: the UI does not take the press
    input.ApplyFrame({{InputEventType::MouseUp, {375, 667}, 0, 0}});
    ui.rt.Frame();
    EXPECT_EQ(clicks, 0);

    Entik::Create("EventSystem")->AddComponent<EventSystem>();
    // Plays back a list of frames, one entry for each poll. After the last entry it leaves the
    // output as it was given.
    struct Script : InputBackend {
        std::vector<std::vector<InputEvent>> frames;
        size_t next = 0;
        void Poll(long long, std::vector<InputEvent>& out) override {
            if (next < frames.size()) out = frames[next++];
        }
    };
    auto script = std::make_unique<Script>();
    script->frames = {{{InputEventType::TouchDown, {375, 667}, 0, 3}}, {{InputEventType::TouchUp, {376, 668}, 0, 3}}};
    // Ownership moves to the input system, so the frames have to be filled in before this call.
    input.SetBackend(std::move(script));
    // One frame takes the touch down and the next the touch up. The points differ by a pixel and
    // both lie on the button.
    ui.rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // The pointer-over-UI test of the input layer sees the button and not the empty screen.
    input.ApplyFrame({{InputEventType::MouseMove, {375, 667}, 0, 0}});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    input.ApplyFrame({{InputEventType::MouseMove, {10, 10}, 0, 0}});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(ButtonTest, GraphicsThatTakeNoHitsLetPressesThrough) {
    // Anchors from 0 to 1 with no extra size stretch this over the whole screen. Added after the
    // button, it lies on top and takes hits even at an alpha of 0.2.
    auto* r = ui.AddRect("Glass", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* glass = ui.AddImage(r, Color{1, 1, 1, 0.2f});
    EXPECT_EQ(UISystem::Current().Raycast({375, 667}), glass);
    glass->set_raycastTarget(false);
    EXPECT_EQ(UISystem::Current().Raycast({375, 667}), image);
    UISystem::Current().PointerDown(1, {375, 667});
    UISystem::Current().PointerUp(1, {375, 667});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
