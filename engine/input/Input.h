#pragma once
// The current frame's touches and mouse, for game code (reads the runtime's InputSystem).
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    static int touchCount();
    // Touch `index` of this frame (0 is the finger that went down first); an index out of range
    // logs an error and gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Pixels, origin at the bottom left; z is 0.
    static Vector3 mousePosition();
    // 0 left, 1 right, 2 middle: held now, pressed this frame, released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine
