#pragma once
// Answers whether a screen point lies over a UI element that takes pointer input. The UI layer
// registers one with the InputSystem; without one, nothing is over UI.
#include "engine/math/Vector2.h"

namespace engine {

class IPointerOverUiTester {
public:
    virtual ~IPointerOverUiTester() = default;
    // `screenPosition` in pixels, origin at the bottom left.
    virtual bool IsPointerOverUi(Vector2 screenPosition) const = 0;
};

}  // namespace engine
