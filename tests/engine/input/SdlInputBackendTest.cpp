/*
 * Feeds hand-built SDL events to the backend and checks the engine events that come out.
 * HandleEvent takes one SDL event at a time and tells whether it was used as input, and Poll
 * empties what has gathered since the last poll. On the way, positions become pixels counted from
 * the bottom left, and SDL's finger ids become small numbers that depend on which fingers are
 * down, so the order of events matters. The last test goes through InputSystem and a whole frame
 * instead of polling directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"

using namespace engine;

namespace {

// Window events as SDL delivers them; no display is needed to build them.
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A which of SDL_TOUCH_MOUSEID marks a click that SDL derived from a touch; the default stands for
// an ordinary mouse.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which comes
// in window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// For a size change, a and b are the new width and height; other window events here leave them at
// 0.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

std::vector<InputEvent> Drain(SdlInputBackend& b) {
    std::vector<InputEvent> out;
    b.Poll(0, out);
    return out;
}

TEST(SdlInputBackendTest, MousePositionsAreFlippedToABottomLeftOrigin) {
    SdlInputBackend b(540, 960);
    EXPECT_TRUE(b.HandleEvent(Motion(10, 0)));
    EXPECT_TRUE(b.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 539, 959)));
    EXPECT_TRUE(b.HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 480)));
    auto events = Drain(b);
    ASSERT_EQ(events.size(), 3u);
    // The flip is height - 1 - y, so the top row 0 becomes 959, the bottom row 959 becomes 0 and
    // 480 becomes 479.
    EXPECT_EQ(events[0].position, Vector2(10, 959));
    EXPECT_EQ(events[1].type, InputEventType::MouseDown);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[1].position, Vector2(539, 0));
    // SDL numbers the right button 3, while the engine counts from left as 0 and right as 1.
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[2].position, Vector2(0, 479));
    EXPECT_TRUE(Drain(b).empty());
}

TEST(SdlInputBackendTest, HighDensityWindowsScaleToPixels) {
    SdlInputBackend b(270, 480);
    b.SetPixelSize(540, 960);
    b.HandleEvent(Motion(100, 0));
    b.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    auto events = Drain(b);
    ASSERT_EQ(events.size(), 2u);
    // Pixels are twice the window size here: x is 100 * 2 = 200, and y is 960 - 1 - 0 = 959.
    EXPECT_EQ(events[0].position, Vector2(200, 959));
    // Fractions scale by the pixel size directly: 0.5 * 540 = 270, and 0.25 * 960 = 240 flips to
    // 959 - 240 = 719.
    EXPECT_EQ(events[1].position, Vector2(270, 719));
}

TEST(SdlInputBackendTest, FingersAreRenumberedWithTheLowestFreeId) {
    SdlInputBackend b(100, 100);
    b.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f));
    b.HandleEvent(Finger(SDL_FINGERDOWN, 9002, 0.2f, 0.2f));
    b.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.1f, 0.1f));
    b.HandleEvent(Finger(SDL_FINGERDOWN, 9003, 0.3f, 0.3f));
    b.HandleEvent(Finger(SDL_FINGERMOTION, 9002, 0.25f, 0.2f));
    auto events = Drain(b);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_EQ(events[1].finger, 1);
    // The release still carries number 0 and frees it afterwards. Finger 9003 then takes 0, while
    // 9002 keeps its 1 as long as it is down.
    EXPECT_EQ(events[2].finger, 0);
    EXPECT_EQ(events[2].type, InputEventType::TouchUp);
    EXPECT_EQ(events[3].finger, 0);
    EXPECT_EQ(events[4].finger, 1);
    EXPECT_EQ(events[4].type, InputEventType::TouchMove);
}

TEST(SdlInputBackendTest, TouchesMadeUpFromTheMouseAreDroppedMouseFromTouchIsKept) {
    SdlInputBackend b(100, 100);
    // The mouse event already reports this press, so taking the touch as well would count it
    // twice.
    EXPECT_FALSE(b.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    EXPECT_TRUE(b.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(b.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f)));  // never went down
    auto events = Drain(b);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEventType::MouseDown);
}

TEST(SdlInputBackendTest, LosingFocusCancelsTheFingersThatAreDown) {
    SdlInputBackend b(100, 100);
    b.HandleEvent(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    // A focus change is not input itself, hence false, but it still queues a cancel for the finger
    // that is down.
    EXPECT_FALSE(b.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    auto events = Drain(b);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, InputEventType::TouchCancel);
    EXPECT_EQ(events[1].finger, 0);
    // The cancel has already ended this finger, so a release that comes later matches nothing and
    // is refused.
    EXPECT_FALSE(b.HandleEvent(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)));
}

TEST(SdlInputBackendTest, ResizedWindowChangesTheFlip) {
    SdlInputBackend b(100, 100);
    b.HandleEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 300));
    b.HandleEvent(Motion(0, 0));
    // The new height applies at once: 300 - 1 - 0 = 299.
    EXPECT_EQ(Drain(b)[0].position, Vector2(0, 299));
}

TEST(SdlInputBackendTest, WindowEventsReachTheNextFrame) {
    Runtime rt;
    // InputSystem takes ownership; the pointer that comes back is only for feeding events.
    auto* sdl = InputSystem::Get().SetBackend(std::make_unique<SdlInputBackend>(540, 960));
    sdl->HandleEvent(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f));
    // One tap arrives both as a finger and as a mouse press derived from it, and the game sees
    // both in the same frame.
    sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID));
    rt.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // 0.5 * 960 = 480, which flips to 959 - 480 = 479.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 479));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
