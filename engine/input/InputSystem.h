#pragma once
// This frame's touch and mouse state, built at the start of each frame from the events of the
// installed backend. With no backend there is no input.
//
// Each finger and the mouse change phase at most once per frame: when a touch begins and ends
// (or a button goes down and up) between two frames, the frame sees it begin and the next one
// sees it end; events after such a change wait for the next frame in their order. So every
// press and release in a script is seen by the game, one frame at a time, exactly as written.
// A lift that comes after a move in the same frame waits too: on a slow frame a whole stroke can
// arrive at once, and a reader that takes points on moves would otherwise see only a tap.
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerOverUiTester.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class EventSystem;

class InputSystem : public EngineModule {
public:
    static constexpr int kMouseButtons = 3;

    // The input system of the current runtime.
    static InputSystem& Get();

    // Installs the backend (replacing any earlier one) and returns it for further set-up.
    template <class B> B* SetBackend(std::unique_ptr<B> backend) {
        B* raw = backend.get();
        backend_ = std::move(backend);
        return raw;
    }
    InputBackend* backend() const { return backend_.get(); }
    // Removes the backend and hands it over (to wrap it, for instance).
    std::unique_ptr<InputBackend> TakeBackend() { return std::move(backend_); }

    // Touches of this frame, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    // Pixels, origin at the bottom left; z is always 0.
    Vector3 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && pressed_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && released_[button]; }

    // The UI hit test; null (the default) means nothing is over UI. The tester must outlive its
    // registration (the UI module registers itself and clears the registration when it goes).
    void SetPointerOverUiTester(IPointerOverUiTester* tester) { tester_ = tester; }
    IPointerOverUiTester* pointerOverUiTester() const { return tester_; }

    // Event systems enabled now (they say so themselves), for EventSystem::current.
    void AddEventSystem(EventSystem* eventSystem);
    void RemoveEventSystem(EventSystem* eventSystem);
    const std::vector<Ref<EventSystem>>& enabledEventSystems() const { return eventSystems_; }

    // Folds one frame's events into the state: what OnFrameBegin does with the backend's events.
    void ApplyFrame(const std::vector<InputEvent>& events);

    int Order() const override { return -1000; }  // input comes before everything else
    void OnFrameBegin() override;

private:
    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    Touch* FindLive(int fingerId);
    // False when the event has to wait for the next frame.
    struct MouseFrame {
        bool changed = false;  // a button went down or up
        bool dragged = false;  // the pointer moved with a button held
    };
    bool ApplyMouse(const InputEvent& e, MouseFrame& frame);
    bool ApplyTouch(const InputEvent& e, std::vector<int>& changedFingers);

    std::unique_ptr<InputBackend> backend_;
    IPointerOverUiTester* tester_ = nullptr;
    std::vector<Touch> touches_;
    std::vector<InputEvent> carried_;  // events held back for the next frame
    Vector3 mousePosition_;
    bool held_[kMouseButtons] = {};
    bool pressed_[kMouseButtons] = {};
    bool released_[kMouseButtons] = {};
    std::vector<InputEvent> frameEvents_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine
