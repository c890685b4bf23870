/*
 * Checks how EventSystem answers whether a pointer is over the UI, and which instance counts as
 * the current one. Scripted mouse and finger events enter through the InputSystem backend, a frame
 * takes them in, and the query passes the resulting positions to the installed tester. Without a
 * tester the answer is false.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// A UI of one rectangular button: the interface's whole contract is a point test.
class ButtonArea : public IPointerOverUiTester {
public:
    // The edges count as inside, so (0,0) and (100,50) are both hits.
    bool IsPointerOverUi(Vector2 p) const override { return p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 50; }
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        rt.CreateScene("Main");
        // The input system takes over the backend; the returned pointer is just borrowed, for
        // adding events.
        script = InputSystem::Get().SetBackend(std::make_unique<ScriptedInput>());
    }
    Runtime rt;
    ScriptedInput* script = nullptr;
};

TEST_F(EventSystemTest, WithoutAHitTestNothingIsOverUi) {
    auto* es = Entik::Create("EventSystem")->AddComponent<EventSystem>();
    script->MouseMove(1, {10, 10}).TouchDown(1, 0, {10, 10});
    rt.Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject());
    // A call without an argument asks about the mouse, one with an argument about the finger of
    // that id.
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, MouseAndFingersAreTestedWhereTheyAre) {
    ButtonArea button;
    InputSystem::Get().SetPointerOverUiTester(&button);
    auto* es = Entik::Create("EventSystem")->AddComponent<EventSystem>();
    // The mouse at (20,20) and finger 1 at (50,25) lie on the button, finger 0 at (300,300) does
    // not.
    script->MouseMove(1, {20, 20}).TouchDown(1, 0, {300, 300}).TouchDown(1, 1, {50, 25});
    rt.Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    EXPECT_FALSE(es->IsPointerOverGameObject(7));  // no such finger this frame
    // The tester is a local object that the input system merely points to, so it is taken out
    // before it goes out of scope. The answer changes at once, without another frame.
    InputSystem::Get().SetPointerOverUiTester(nullptr);
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, CurrentIsTheFirstActiveEnabledOne) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto* off = Entik::Create("Off")->AddComponent<EventSystem>();
    // Two ways of not counting: here the component is disabled, below the whole entik is inactive.
    off->set_enabled(false);
    auto* hidden = Entik::Create("Hidden")->AddComponent<EventSystem>();
    hidden->entik()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto* on = Entik::Create("On")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), on);
    Object::DestroyImmediate(on->entik());
    EXPECT_EQ(EventSystem::current(), nullptr);

    // Switched on later, each counts; of several, the first in scene order.
    hidden->entik()->SetActive(true);
    EXPECT_EQ(EventSystem::current(), hidden);
    // This one was created before hidden, so it takes over although it was switched on later.
    off->set_enabled(true);
    EXPECT_EQ(EventSystem::current(), off);
    off->entik()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), hidden);
    Object::DestroyImmediate(hidden->entik());
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, SceneFilesCanCreateIt) {
    RegisterInputComponents(ComponentRegistry::Get());
    auto created = ComponentRegistry::Get().Create("EventSystem");
    // The cast gives null both for an unregistered name and for a component of another type.
    EXPECT_NE(dynamic_cast<EventSystem*>(created.get()), nullptr);
}

}  // namespace
