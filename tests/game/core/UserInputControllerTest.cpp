/*
 * Feeds scripted mouse and touch events to the controller and compares what it publishes, written
 * as short text lines, with the expected sequence. The script gives each event the number of the
 * frame it happens in, and running frames makes the controller read the input and publish. A press
 * yields a start, a line for each frame it is held, an end, and a flick if it travelled far
 * enough. Desktops read the mouse and phones read touch 0, and the two paths react differently to
 * a missing event system.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/UserInputController.h"
#include "game/core/ZoLibComponents.h"

using ZoLib::UserInputController;
using FlickStatus = UserInputController::FlickStatus;
using kTouchStatus = UserInputController::kTouchStatus;

namespace {

// The UI: one button in the lower left corner.
class CornerButton : public engine::IPointerOverUiTester {
public:
    // The bounds are strict: a pointer at x = 100 is already outside the button.
    bool IsPointerOverUi(engine::Vector2 p) const override { return p.x < 100 && p.y < 100; }
};

// Records what the four streams publish as short lines ("began 10,20 ui", "flick Up").
class StreamLog {
public:
    explicit StreamLog(const UserInputController& input) {
        // Makes one listener per stream name. The listeners keep a pointer to this log, so the log
        // must stay at its address while they are subscribed; the fixture holds it through a
        // unique_ptr.
        auto touch = [this](const char* name) {
            return [this, name](const UserInputController::TouchData& d) {
                // Whole coordinates print without a decimal point, while 200.5 keeps its fraction,
                // as the expected lines show.
                std::ostringstream s;
                s << name << ' ' << d.Position.x << ',' << d.Position.y << (d.OnUGUI ? " ui" : "");
                lines.push_back(s.str());
            };
        };
        subs_.Add(input.OnTouchBegan().Subscribe(touch("began")));
        subs_.Add(input.OnTouchMoved().Subscribe(touch("moved")));
        subs_.Add(input.OnTouchEnd().Subscribe(touch("end")));
        subs_.Add(input.OnFlick().Subscribe([this](const UserInputController::FlickData& f) {
            lines.push_back(std::string("flick ") + ZoLib::ToString(f.Status) + (f.OnUGUI ? " ui" : ""));
        }));
    }
    std::vector<std::string> lines;

private:
    // Declared after the lines: members are destroyed in reverse order, so the subscriptions go
    // before the list their listeners write to.
    engine::CompositeSubscription subs_;
};

using Lines = std::vector<std::string>;

class UserInputControllerTest : public ::testing::Test {
protected:
    UserInputControllerTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        rt.CreateScene("Play");
        // The input system takes ownership of the backend; the pointer kept here is only for
        // adding events to the script.
        script = engine::InputSystem::Get().SetBackend(std::make_unique<engine::ScriptedInput>());
        eventSystem = engine::Entik::Create("EventSystem")->AddComponent<engine::EventSystem>();
        input = engine::Entik::Create("Input")->AddComponent<UserInputController>();
        log = std::make_unique<StreamLog>(*input);
    }
    // The controller chooses between mouse and touch by platform. Tests that do not call this use
    // the mouse path.
    void UseTouchPath() { rt.application().platform = engine::RuntimePlatform::Android; }

    // Declared first and so destroyed last, after the log and its subscriptions.
    engine::Runtime rt;
    engine::ScriptedInput* script = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    UserInputController* input = nullptr;
    std::unique_ptr<StreamLog> log;
};

// ---------------------------------------------------------------------------------------------
// Mouse path (desktops)

TEST_F(UserInputControllerTest, PressWithoutTravelGivesBeganMovedEndAndNoFlick) {
    // Down in frame 1 and up in frame 4 leave frames 2 and 3 as held, hence two moved lines. The
    // travel of 0.5 across and 1 up does not go beyond 1, so no flick follows.
    script->MouseDown(1, {200, 300}).MouseUp(4, {200.5f, 301});
    rt.RunFrames(6);
    EXPECT_EQ(log->lines, (Lines{"began 200,300", "moved 200,300", "moved 200,300", "end 200.5,301"}));
    EXPECT_EQ(input->touchStatus(), kTouchStatus::None);
}

TEST_F(UserInputControllerTest, MovedIsPublishedEveryFrameWhileHeldMovingOrNot) {
    // Frame 2 is held at the old place, and frames 3 to 5 at the new one. The release in frame 6
    // is 30 to the right of the start, which makes a flick.
    script->MouseDown(1, {10, 10}).MouseMove(3, {40, 10}).MouseUp(6, {40, 10});
    rt.RunFrames(2);
    EXPECT_EQ(input->touchStatus(), kTouchStatus::Moved);
    rt.RunFrames(5);
    EXPECT_EQ(log->lines, (Lines{"began 10,10", "moved 10,10", "moved 40,10", "moved 40,10", "moved 40,10",
                                 "end 40,10", "flick Right"}));
}

struct FlickCase {
    float dx, dy;
    const char* flick;  // null: none
};

class FlickRuleTest : public UserInputControllerTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(FlickRuleTest, EndTravelDecidesTheFlick) {
    const auto& c = GetParam();
    // The release comes in the frame right after the press, so there is no moved line and the end
    // is the second entry.
    script->MouseDown(1, {300, 300}).MouseUp(2, {300 + c.dx, 300 + c.dy});
    rt.RunFrames(3);
    ASSERT_GE(log->lines.size(), 2u);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // how the line begins.
    EXPECT_EQ(log->lines[1].rfind("end ", 0), 0u);
    if (c.flick) {
        ASSERT_EQ(log->lines.size(), 3u);
        EXPECT_EQ(log->lines[2], std::string("flick ") + c.flick);
    } else {
        EXPECT_EQ(log->lines.size(), 2u);
    }
}

// The longer axis decides the direction, and its travel has to be more than 1: exactly 1 gives
// nothing, 1.01 does. For {-30, 29} the horizontal 30 beats 29, so the flick is Left. {5, -30} is
// mostly vertical and gives Down.
INSTANTIATE_TEST_SUITE_P(Travel, FlickRuleTest,
                         ::testing::Values(FlickCase{0, 0, nullptr}, FlickCase{1, 1, nullptr},
                                           FlickCase{-1, -1, nullptr}, FlickCase{1, 0, nullptr},
                                           FlickCase{1.5f, 1.5f, "Up"},     // ties go to the vertical axis
                                           FlickCase{-1.5f, -1.5f, "Down"}, FlickCase{1.01f, 0, "Right"},
                                           FlickCase{-30, 29, "Left"}, FlickCase{30, -29, "Right"},
                                           FlickCase{5, -30, "Down"}, FlickCase{0, 1.5f, "Up"}));

TEST_F(UserInputControllerTest, SecondStartWhileBeganIsAHold) {
    // The same press seen twice in one frame (the detection run again by another caller).
    script->MouseDown(1, {50, 60});
    rt.Frame();
    // The mouse button still reads as newly pressed within this frame. Because the status is
    // already Began, the second pass publishes a moved line and not another start.
    input->TouchDetect();
    EXPECT_EQ(log->lines, (Lines{"began 50,60", "moved 50,60"}));
    EXPECT_EQ(input->touchStatus(), kTouchStatus::Moved);
}

TEST_F(UserInputControllerTest, WithoutAnEventSystemTheMousePathPublishesNothing) {
    engine::Object::DestroyImmediate(eventSystem->entik());
    // A full press with clear travel, so a working path would publish a start, an end and a flick.
    script->MouseDown(1, {10, 10}).MouseMove(2, {80, 10}).MouseUp(3, {90, 10});
    rt.RunFrames(4);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(input->touchStatus(), kTouchStatus::None);
}

TEST_F(UserInputControllerTest, LosingTheEventSystemMidPressFreezesTheStatus) {
    script->MouseDown(1, {10, 10}).MouseUp(3, {90, 10}).MouseDown(5, {20, 20});
    rt.Frame();
    eventSystem->set_enabled(false);
    // Frames 2 to 5 pass with the event system off. They contain both the release in frame 3 and
    // the new press in frame 5, so the controller sees neither.
    rt.RunFrames(4);
    EXPECT_EQ(log->lines, (Lines{"began 10,10"}));
    EXPECT_EQ(input->touchStatus(), kTouchStatus::Began);
    eventSystem->set_enabled(true);
    rt.Frame();
    // The release was missed, so the later press reads as the same touch, still held.
    EXPECT_EQ(log->lines.back(), "moved 20,20");
}

TEST_F(UserInputControllerTest, OverUiFlagIsTakenEachFrameAndTheFlickCarriesTheEndsFlag) {
    CornerButton button;
    // The tester is a local object and the input system keeps only a pointer to it, so the pointer
    // is cleared again before the test ends.
    engine::InputSystem::Get().SetPointerOverUiTester(&button);
    // The press at 50,50 is over the button and the later points are not. The flick takes its flag
    // from the end of the touch, so it carries no ui mark although the press did.
    script->MouseDown(1, {50, 50}).MouseMove(2, {150, 50}).MouseUp(3, {150, 50});
    rt.RunFrames(3);
    EXPECT_EQ(log->lines, (Lines{"began 50,50 ui", "moved 150,50", "end 150,50", "flick Right"}));
    engine::InputSystem::Get().SetPointerOverUiTester(nullptr);
}

TEST_F(UserInputControllerTest, RightButtonIsNotATouch) {
    // The last argument selects the button; 1 is the right one, and leaving it out means the left.
    script->MouseDown(1, {10, 10}, 1).MouseUp(2, {50, 10}, 1);
    rt.RunFrames(3);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(UserInputControllerTest, ListenersRunInsideTheFrameInSubscriptionOrder) {
    std::vector<int> order;
    auto first = input->OnTouchBegan().Subscribe([&](const auto&) { order.push_back(1); });
    auto second = input->OnTouchBegan().Subscribe([&](const auto&) { order.push_back(2); });
    script->MouseDown(1, {1, 1});
    // Both listeners have run by the time Frame returns, so nothing is left waiting for a later
    // frame.
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------------------------
// Touch path (phones)

TEST_F(UserInputControllerTest, TouchPathFollowsTouchZero) {
    UseTouchPath();
    CornerButton button;
    engine::InputSystem::Get().SetPointerOverUiTester(&button);
    // The touch ends 200 to the right of and 5 above its start, which makes a flick to the right.
    script->TouchDown(1, 0, {20, 20}).TouchMove(2, 0, {220, 20}).TouchUp(3, 0, {220, 25});
    script->MouseDown(1, {500, 500});  // the mouse means nothing here
    rt.RunFrames(4);
    EXPECT_EQ(log->lines, (Lines{"began 20,20 ui", "moved 220,20", "end 220,25", "flick Right"}));
    engine::InputSystem::Get().SetPointerOverUiTester(nullptr);
}

TEST_F(UserInputControllerTest, CancelledTouchReturnsToNoneWithoutAnEnd) {
    UseTouchPath();
    script->TouchDown(1, 0, {20, 20}).TouchCancel(3, 0);
    rt.RunFrames(2);
    EXPECT_EQ(input->touchStatus(), kTouchStatus::Moved);
    rt.Frame();  // the cancelled touch is still touch 0: a hold
    rt.Frame();  // no touch at all
    EXPECT_EQ(input->touchStatus(), kTouchStatus::None);
    // The two moved lines come from frame 2 and from frame 3, in which the touch is cancelled. No
    // end is published, so a listener that waits for one after a start does not get it here.
    EXPECT_EQ(log->lines, (Lines{"began 20,20", "moved 20,20", "moved 20,20"}));
}

TEST_F(UserInputControllerTest, EndWithoutABeganIsAHoldOfNothing) {
    UseTouchPath();
    // The controller arrives while the finger is already down: its end publishes nothing.
    engine::Object::DestroyImmediate(input->entik());
    script->TouchDown(1, 0, {20, 20}).TouchUp(3, 0, {90, 20});
    rt.Frame();
    input = engine::Entik::Create("Input")->AddComponent<UserInputController>();
    // The old log listened to the destroyed controller, so the new controller needs a log of its
    // own.
    log = std::make_unique<StreamLog>(*input);
    rt.RunFrames(3);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(input->touchStatus(), kTouchStatus::None);
}

TEST_F(UserInputControllerTest, TouchPathWithoutAnEventSystemCountsNothingOverUiAndSaysSoOnce) {
    UseTouchPath();
    // Unlike the mouse path, the touch path goes on publishing without an event system; only the
    // over-UI flag is always false.
    engine::Object::DestroyImmediate(eventSystem->entik());
    engine::LogCapture capture;
    script->TouchDown(1, 0, {20, 20}).TouchUp(3, 0, {20, 20});
    rt.RunFrames(3);
    EXPECT_EQ(log->lines, (Lines{"began 20,20", "moved 20,20", "end 20,20"}));
    // Three frames with a touch, but a single error, so a held finger does not fill the log.
    EXPECT_EQ(capture.Errors().size(), 1u);
}

// ---------------------------------------------------------------------------------------------

TEST(UserInputControllerPlatformTest, DesktopsUseTheMousePhonesUseTouch) {
    using P = engine::RuntimePlatform;
    // These platforms, editors included, read the mouse.
    for (P p : {P::OSXEditor, P::OSXPlayer, P::WindowsPlayer, P::WindowsEditor, P::LinuxPlayer, P::LinuxEditor})
        EXPECT_TRUE(UserInputController::UsesMousePath(p)) << static_cast<int>(p);
    for (P p : {P::Android, P::IPhonePlayer}) EXPECT_FALSE(UserInputController::UsesMousePath(p));
}

TEST(UserInputControllerPlatformTest, SceneFilesCanCreateIt) {
    // Registration has to come before Create. The component can then be made by its name with or
    // without the namespace.
    RegisterZoLibCoreComponents(engine::ComponentRegistry::Get());
    EXPECT_NE(engine::ComponentRegistry::Get().Create("ZoLib.UserInputController"), nullptr);
    EXPECT_NE(engine::ComponentRegistry::Get().Create("UserInputController"), nullptr);
}

}  // namespace
