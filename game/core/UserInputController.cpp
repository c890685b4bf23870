/*
 * Turns one frame of mouse or touch state into published touch and flick events. TouchDetect picks
 * the source by platform, the chosen path samples the position, and BeginTouch, HoldTouch or
 * EndTouch then publishes it. They share _mTouchStatus, which decides whether a hold or an end may
 * be published, and _mPosTouchCurrent, which must be set before any of them runs.
 */
#include "game/core/UserInputController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"

namespace ZoLib {

using engine::RuntimePlatform;

const char* ToString(UserInputController::FlickStatus status) {
    switch (status) {
        case UserInputController::FlickStatus::Left: return "Left";
        case UserInputController::FlickStatus::Up: return "Up";
        case UserInputController::FlickStatus::Right: return "Right";
        case UserInputController::FlickStatus::Down: return "Down";
    }
    return "?";
}

namespace {
void TraceTouch(const char* event, const UserInputController::TouchData& d) {
    engine::Trace::Write(event, {{"x", d.Position.x}, {"y", d.Position.y}, {"onUGUI", d.OnUGUI}});
}
}  // namespace

bool UserInputController::UsesMousePath(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::Android: return false;
        default: return true;
    }
}

void UserInputController::TouchDetect() {
    if (UsesMousePath(engine::Application::platform())) MousePath();
    else TouchPath();
}

void UserInputController::TouchPath() {
    if (engine::Input::touchCount() == 0) {
        // The touch went away without an end (or there was none): nothing is published.
        _mTouchStatus = kTouchStatus::None;
        return;
    }
    // Touch 0 alone is followed; further fingers are not read.
    engine::Touch touch = engine::Input::GetTouch(0);
    bool onUGUI = false;
    if (auto* es = engine::EventSystem::current()) {
        onUGUI = es->IsPointerOverGameObject(touch.fingerId);
    } else if (!_mWarnedNoEventSystem) {
        // Set before logging so the error appears once per component, not on each touched frame.
        _mWarnedNoEventSystem = true;
        engine::Log::Error("UserInputController: no EventSystem in the loaded scenes; touches count as not over UI");
    }
    _mPosTouchCurrent = engine::Vector3(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
        case engine::TouchPhase::Began: BeginTouch(onUGUI); break;
        case engine::TouchPhase::Ended:
            // An end is published only after a start was. Otherwise HoldTouch gets the call and,
            // with the status at None, returns without publishing.
            if (_mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved) EndTouch(onUGUI);
            else HoldTouch(onUGUI);
            break;
        default: HoldTouch(onUGUI); break;
    }
}

void UserInputController::MousePath() {
    auto* es = engine::EventSystem::current();
    // Without an event system the whole mouse frame is skipped, leaving status and position as
    // they were.
    if (!es) return;
    bool onUGUI = es->IsPointerOverGameObject();
    _mPosTouchCurrent = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) BeginTouch(onUGUI);
    else if (engine::Input::GetMouseButtonUp(0) &&
             (_mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved))
        EndTouch(onUGUI);
    else HoldTouch(onUGUI);
}

void UserInputController::BeginTouch(bool onUGUI) {
    // A second start while the first has just begun is the same touch going on.
    if (_mTouchStatus == kTouchStatus::Began) {
        HoldTouch(onUGUI);
        return;
    }
    // Kept for EndTouch, which measures the flick from this point.
    _mPosTouchBegan = _mPosTouchCurrent;
    TouchData data(_mPosTouchCurrent, onUGUI);
    TraceTouch("touch_began", data);
    _mTouchBeganSubject.OnNext(data);
    // Set after publishing, so a began listener that asks touchStatus() still sees the earlier
    // status.
    _mTouchStatus = kTouchStatus::Began;
}

void UserInputController::HoldTouch(bool onUGUI) {
    // Both paths call this on idle frames too, for example when the mouse moves with no button
    // held; nothing is published then.
    if (_mTouchStatus != kTouchStatus::Began && _mTouchStatus != kTouchStatus::Moved) return;
    TouchData data(_mPosTouchCurrent, onUGUI);
    TraceTouch("touch_moved", data);
    _mTouchMovedSubject.OnNext(data);
    _mTouchStatus = kTouchStatus::Moved;
}

void UserInputController::EndTouch(bool onUGUI) {
    TouchData data(_mPosTouchCurrent, onUGUI);
    TraceTouch("touch_end", data);
    _mTouchEndSubject.OnNext(data);
    float dx = _mPosTouchCurrent.x - _mPosTouchBegan.x;
    float dy = _mPosTouchCurrent.y - _mPosTouchBegan.y;
    // From (100, 100) to (130, 80) dx is 30 and dy is -20, so the larger horizontal part gives
    // Right. A move of exactly one pixel on both axes gives no flick.
    if (std::fabs(dx) > 1.0f || std::fabs(dy) > 1.0f) {
        FlickStatus status;
        if (std::fabs(dx) > std::fabs(dy)) status = dx < 0.0f ? FlickStatus::Left : FlickStatus::Right;
        else status = dy < 0.0f ? FlickStatus::Down : FlickStatus::Up;  // ties go to the vertical axis
        engine::Trace::Write("flick", {{"status", ToString(status)}, {"onUGUI", onUGUI}});
        _mFlickSubject.OnNext(FlickData(status, onUGUI));
    }
    // Reset last: end and flick listeners still see Began or Moved.
    _mTouchStatus = kTouchStatus::None;
}

}  // namespace ZoLib
