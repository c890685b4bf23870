/*
 * Forwards static calls to the current runtime's InputSystem, so the answers hold for one frame.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Input::touchCount() { return static_cast<int>(InputSystem::Get().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::Get().touches();
    // With 2 touches, indexes 0 and 1 pass, while -1 and 2 log the error and give a default touch.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(touches.size()) + " touches)");
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

// A reference to the live list, which the next frame changes in place; copy touches that are
// needed longer.
const std::vector<Touch>& Input::touches() { return InputSystem::Get().touches(); }
Vector3 Input::mousePosition() { return InputSystem::Get().mousePosition(); }
bool Input::GetMouseButton(int button) { return InputSystem::Get().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::Get().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Get().GetMouseButtonUp(button); }

}  // namespace engine
