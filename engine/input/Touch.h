#pragma once
// One finger on the screen in this frame.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger touched down this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it lifted this frame
    Cancelled,   // the system took it away this frame (no lift)
};

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the bottom left of the screen
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
