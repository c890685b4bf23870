/*
 * Turns raw pointer events into the touch and mouse state that the game reads for one frame.
 * OnFrameBegin polls the backend and passes the events to ApplyFrame, which first clears what held
 * for the last frame only, then offers each event to ApplyMouse or ApplyTouch. Either one returns
 * false for an event that must wait, and ApplyFrame keeps it in carried_ to go ahead of the next
 * frame's events.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"

namespace engine {

InputSystem& InputSystem::Get() { return Runtime::Current().Module<InputSystem>(); }

void InputSystem::AddEventSystem(EventSystem* eventSystem) {
    // Removing first keeps the list free of duplicates; an event system added again moves to the
    // back.
    RemoveEventSystem(eventSystem);
    eventSystems_.emplace_back(eventSystem);
}

void InputSystem::RemoveEventSystem(EventSystem* eventSystem) {
    // Gone ones go too.
    eventSystems_.erase(std::remove_if(eventSystems_.begin(), eventSystems_.end(),
                                       [eventSystem](const Ref<EventSystem>& e) { return !e || e.get() == eventSystem; }),
                        eventSystems_.end());
}

// Also finds a finger that lifted or was cancelled this frame, since such touches stay listed
// until the next ApplyFrame.
const Touch* InputSystem::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* InputSystem::FindLive(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return &t;
    return nullptr;
}

void InputSystem::OnFrameBegin() {
    frameEvents_.clear();
    if (backend_) backend_->Poll(Runtime::Current().time().frameCount, frameEvents_);
    // Runs without a backend too, so that carried events still play out and the pressed and
    // released flags still clear.
    ApplyFrame(frameEvents_);
}

void InputSystem::ApplyFrame(const std::vector<InputEvent>& events) {
    // Fingers that lifted or were cancelled last frame are gone; the rest start out still.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);

    // Carried events are older than the new ones, so they go first. Working from a separate list
    // lets the loop below refill carried_ while it reads.
    std::vector<InputEvent> pending = std::move(carried_);
    carried_.clear();
    pending.insert(pending.end(), events.begin(), events.end());

    // These two live for one call: they are what limits the mouse and each finger to one change
    // per frame.
    MouseFrame mouse;
    std::vector<int> changedFingers;
    for (auto& e : pending) {
        bool applied = e.IsMouse() ? ApplyMouse(e, mouse) : ApplyTouch(e, changedFingers);
        if (!applied) carried_.push_back(e);
    }
}

bool InputSystem::ApplyMouse(const InputEvent& e, MouseFrame& frame) {
    // After a press or release, the rest of the mouse's events wait: the frame that sees the
    // press sees it where it happened. A release after a drag waits as well, so the drag is seen.
    if (frame.changed) return false;
    // Only a button that is held can be released; a stray MouseUp just moves the pointer.
    bool release = e.type == InputEventType::MouseUp && Valid(e.button) && held_[e.button];
    if (release && frame.dragged) return false;
    Vector3 position(e.position.x, e.position.y, 0.0f);
    if (e.type == InputEventType::MouseMove) {
        // A move to the same spot is no drag, so it does not delay the release.
        if (position != mousePosition_ && std::any_of(std::begin(held_), std::end(held_), [](bool h) { return h; }))
            frame.dragged = true;
        mousePosition_ = position;
        return true;
    }
    mousePosition_ = position;
    // Must come before held_ is indexed. An event with an unknown button still moves the pointer.
    if (!Valid(e.button)) return true;
    if (e.type == InputEventType::MouseDown && !held_[e.button]) {
        held_[e.button] = pressed_[e.button] = true;
        frame.changed = true;
    } else if (release) {
        held_[e.button] = false;
        released_[e.button] = true;
        frame.changed = true;
    }
    return true;
}

bool InputSystem::ApplyTouch(const InputEvent& e, std::vector<int>& changedFingers) {
    // Only this finger's events wait; other fingers carry on. With down and up in one batch, the
    // touch is Began in this frame, Ended in the next, and gone in the one after.
    if (std::find(changedFingers.begin(), changedFingers.end(), e.finger) != changedFingers.end()) return false;
    Touch* live = FindLive(e.finger);
    switch (e.type) {
        case InputEventType::TouchDown:
            if (!live) {
                Touch t;
                t.fingerId = e.finger;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                touches_.push_back(t);
                changedFingers.push_back(e.finger);
                return true;
            }
            [[fallthrough]];  // a finger reported down twice just moves
        case InputEventType::TouchMove:
            // A move for a finger that is not down is used up without effect.
            if (live) {
                // Moves within a frame add up: from x 10 to 14 to 20 gives 4, then 10, the whole
                // distance of the frame.
                live->deltaPosition = live->deltaPosition + (e.position - live->position);
                live->position = e.position;
                if (live->phase == TouchPhase::Stationary) live->phase = TouchPhase::Moved;
            }
            return true;
        case InputEventType::TouchUp:
            if (live && live->phase == TouchPhase::Moved) {
                // Moved this frame: the lift waits for the next, so the move is seen first.
                changedFingers.push_back(e.finger);
                return false;
            }
            if (live) {
                // A lift may report a new position; that last stretch is counted in the Ended
                // touch.
                live->deltaPosition = live->deltaPosition + (e.position - live->position);
                live->position = e.position;
                live->phase = TouchPhase::Ended;
                changedFingers.push_back(e.finger);
            }
            return true;
        case InputEventType::TouchCancel:
            if (live) {
                // A cancel does not wait for a move to be seen, and it carries no position, so the
                // touch keeps its last one.
                live->phase = TouchPhase::Cancelled;
                changedFingers.push_back(e.finger);
            }
            return true;
        default:
            return true;
    }
}

}  // namespace engine
