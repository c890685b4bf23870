#pragma once
// Where a frame's pointer events come from: the window (SdlInputBackend) or a script
// (ScriptedInput).
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends, in order, the events that reached the program before the frame numbered `frame`
    // (the runtime's frame count of the frame that is starting).
    virtual void Poll(long long frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
