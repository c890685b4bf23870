/*
 * Plays scripted touches and mouse events into the InputSystem and reads them back through the
 * static Input calls, one Frame() at a time. Each scripted event names the frame it is due in, so
 * a test queues its events first and then steps the runtime to the frame it wants to look at.
 * Events that would hide each other within one frame, such as a press and its release, are spread
 * over the frames that follow. The tests therefore check both what is reported and in which frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        script = InputSystem::Get().SetBackend(std::make_unique<ScriptedInput>());
    }
    // Frame numbers as the runtime counts them: the next Frame() is frame 1.
    long long Next() { return rt.time().frameCount + 1; }

    Runtime rt;
    // Borrowed: the backend was moved into the input system, so this pointer must not be deleted
    // or used after the backend is replaced.
    ScriptedInput* script = nullptr;
};

TEST_F(InputSystemTest, TouchGoesThroughItsPhasesFrameByFrame) {
    // Frame 2 is left without an event on purpose, to show a finger that rests.
    script->TouchDown(1, 0, {100, 200}).TouchMove(3, 0, {110, 190}).TouchUp(4, 0, {120, 180});
    rt.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position less that of the frame before: (110 - 100, 190 - 200) gives
    // (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 180));
    // An ended touch stays readable for the one frame that reports Ended and is dropped in the
    // next.
    rt.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, TapWithinOneFrameBeginsThenEndsOnTheNextFrame) {
    // Both events are due in frame 1. The lift is held over to frame 2, as reporting it at once
    // would hide Began from a reader that looks once a frame.
    script->TouchDown(1, 0, {50, 60}).TouchUp(1, 0, {55, 60});
    rt.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Still the press position; the lift's (55, 60) must not show until the lift itself does.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    rt.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(55, 60));
}

TEST_F(InputSystemTest, MovesWithinOneFrameMergeIntoOne) {
    // The two moves of frame 2 become one Moved at the last position. Its delta is taken from the
    // previous frame's (0, 0), giving (9, 3) and not the (4, 3) of the last step.
    script->TouchDown(1, 0, {0, 0}).TouchMove(2, 0, {5, 0}).TouchMove(2, 0, {9, 3});
    rt.RunFrames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(9, 3));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(9, 3));
}

TEST_F(InputSystemTest, CancelledTouchIsGoneTheFrameAfter) {
    // Finger 3 is the sole touch, so it sits at index 0: the index passed to GetTouch is not the
    // finger's id.
    script->TouchDown(1, 3, {10, 10}).TouchCancel(2, 3);
    rt.RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    rt.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, TouchesKeepTheOrderTheFingersWentDown) {
    // Finger 4 goes down before finger 2 and so keeps index 0 despite its higher id.
    script->TouchDown(1, 4, {1, 1}).TouchDown(2, 2, {2, 2}).TouchUp(3, 4, {1, 1});
    rt.RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // Frame 3 reports finger 4 as ended and frame 4 drops it, after which finger 2 moves up to
    // index 0. Readers must follow a finger by its id, not by its index.
    rt.RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputSystemTest, EventsForAFingerThatIsNotDownAreIgnored) {
    // Without a TouchDown there is no touch to move or end, and neither event creates one.
    script->TouchMove(1, 0, {5, 5}).TouchUp(1, 0, {5, 5});
    rt.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, MouseClickWithinOneFrameIsSeenAsPressThenRelease) {
    // The plain move in frame 1 sets the position with no button held. The click in frame 2 is
    // split, so the release and its position (35, 45) appear in frame 3.
    script->MouseMove(1, {10, 20}).MouseDown(2, {30, 40}).MouseUp(2, {35, 45});
    rt.Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    rt.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The held state is true in the press frame as well and false in the release frame, while the
    // down and up flags last one frame each.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    rt.Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0));
    rt.Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// On a slow frame a whole stroke arrives at once; the frames after it must still show the
// pointer moving before it lifts, or a reader that takes points on moves sees only a tap.
TEST_F(InputSystemTest, AStrokeThatArrivesInOneFrameIsSeenPressedThenMovedThenLifted) {
    // Touch and mouse get the same stroke, and both spread it over three frames: press at (10,
    // 10), one merged move to (80, 20), then the lift.
    script->TouchDown(1, 0, {10, 10}).TouchMove(1, 0, {40, 10}).TouchMove(1, 0, {80, 20}).TouchUp(1, 0, {80, 20});
    script->MouseDown(1, {10, 10}).MouseMove(1, {40, 10}).MouseMove(1, {80, 20}).MouseUp(1, {80, 20});
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 20));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The button has to stay held during the move frame, or a drag would end before its points
    // were read.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(80, 20, 0));
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(80, 20, 0));
}

TEST_F(InputSystemTest, MouseButtonsAreTrackedApart) {
    // The last argument is the button: 1 goes down first, 0 joins it in frame 2, and 1 is released
    // in frame 3 while 0 stays held.
    script->MouseDown(1, {0, 0}, 1).MouseDown(2, {0, 0}, 0).MouseUp(3, {0, 0}, 1);
    rt.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    rt.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    rt.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, WithoutABackendThereIsNoInput) {
    // Needs a runtime of its own, since the fixture's already has a scripted backend.
    Runtime bare;
    bare.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
}

TEST_F(InputSystemTest, TouchIndexOutOfRangeLogsAndGivesADefault) {
    rt.Frame();
    // Opened after the frame, so the line found below comes from the GetTouch call.
    LogCapture log;
    Touch t = Input::GetTouch(0);
    // The default's finger id 0 is also a real finger's id, so a caller cannot tell the two apart
    // by it and has to check touchCount first.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("Input.GetTouch: index 0 is out of range"));
}

// Notes the touch count its Update sees. The start value -1 tells an Update that did not run from
// one that saw no touch.
struct Reader : Component {
    VORRO_COMPONENT(Reader)
    int seenInUpdate = -1;
    void Update() override { seenInUpdate = Input::touchCount(); }
};

TEST_F(InputSystemTest, InputIsReadyBeforeTheFramesComponentsRun) {
    rt.CreateScene("Main");
    auto* reader = Entik::Create("Reader")->AddComponent<Reader>();
    // Due in the very next frame: had Update run ahead of the input poll, it would have read 0.
    script->TouchDown(Next(), 0, {1, 1});
    rt.Frame();
    EXPECT_EQ(reader->seenInUpdate, 1);
}

}  // namespace
