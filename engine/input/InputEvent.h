#pragma once
// A raw pointer event as a backend reports it, before it is folded into a frame's input state.
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType { MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel };

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    Vector2 position;  // pixels, origin at the bottom left (unused by TouchCancel)
    int button = 0;    // mouse events: 0 left, 1 right, 2 middle
    int finger = 0;    // touch events: the finger's id, 0 or more

    bool IsMouse() const { return type == InputEventType::MouseMove || type == InputEventType::MouseDown ||
                                  type == InputEventType::MouseUp; }
};

}  // namespace engine
