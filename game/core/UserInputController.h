#pragma once
// Turns the device's single touch (or the left mouse button on desktops) into event streams:
// began once when a touch starts, moved every frame while it is held (moving or not), ended
// once when it lifts, and a flick after an end that travelled more than a pixel. Listeners run
// inside the per-frame step, in subscription order. Each published event is also written to the
// trace (--trace) as touch_began, touch_moved, touch_end or flick, so a replayed run can be read
// back.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/reactive/Subject.h"

namespace ZoLib {

class UserInputController : public engine::Component {
    VORRO_COMPONENT_NS(UserInputController, "ZoLib")

public:
    struct TouchData {
        // Screen pixels, origin at the bottom left; z is 0 for a touch, the mouse position's z
        // for the mouse.
        engine::Vector3 Position;
        // The pointer lies over an on-screen UI element in this frame.
        bool OnUGUI = false;

        TouchData() = default;
        TouchData(engine::Vector3 p, bool o) : Position(p), OnUGUI(o) {}
        bool operator==(const TouchData&) const = default;
    };

    enum class FlickStatus { Left = 0, Up = 1, Right = 2, Down = 3 };

    struct FlickData {
        FlickStatus Status = FlickStatus::Left;
        bool OnUGUI = false;

        FlickData() = default;
        FlickData(FlickStatus s, bool o) : Status(s), OnUGUI(o) {}
        bool operator==(const FlickData&) const = default;
    };

    // Only None, Began and Moved are ever stored; after an end the status returns to None.
    enum class kTouchStatus { None = 0, Began = 1, Moved = 2, End = 3 };

    const engine::IObservable<TouchData>& OnTouchBegan() const { return _mTouchBeganSubject; }
    const engine::IObservable<TouchData>& OnTouchMoved() const { return _mTouchMovedSubject; }
    const engine::IObservable<TouchData>& OnTouchEnd() const { return _mTouchEndSubject; }
    const engine::IObservable<FlickData>& OnFlick() const { return _mFlickSubject; }
    kTouchStatus touchStatus() const { return _mTouchStatus; }

    // Desktops read the mouse; phones and tablets read touch 0.
    static bool UsesMousePath(engine::RuntimePlatform platform);

    void Update() override { TouchDetect(); }
    // One frame of detection; Update runs it.
    void TouchDetect();

private:
    void TouchPath();
    void MousePath();
    void BeginTouch(bool onUGUI);
    void HoldTouch(bool onUGUI);
    void EndTouch(bool onUGUI);

    engine::Subject<TouchData> _mTouchBeganSubject;
    engine::Subject<TouchData> _mTouchMovedSubject;
    engine::Subject<TouchData> _mTouchEndSubject;
    engine::Subject<FlickData> _mFlickSubject;
    kTouchStatus _mTouchStatus = kTouchStatus::None;
    engine::Vector3 _mPosTouchBegan;
    engine::Vector3 _mPosTouchCurrent;
    bool _mWarnedNoEventSystem = false;
};

const char* ToString(UserInputController::FlickStatus status);

}  // namespace ZoLib
