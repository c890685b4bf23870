#pragma once
// The scene component that routes pointers to the UI. Every scene that takes pointer input
// carries one; game code asks it whether a pointer is over an on-screen UI element.
#include "engine/core/Component.h"

namespace engine {

class EventSystem : public Component {
    VORRO_COMPONENT(EventSystem)

public:
    // The first active and enabled event system of the loaded scenes, or null.
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;

    // Whether the mouse pointer lies over UI.
    bool IsPointerOverGameObject() const;
    // Whether the pointer `pointerId` lies over UI: a finger id for touches, below 0 for the
    // mouse. A finger not on the screen this frame is over nothing.
    bool IsPointerOverGameObject(int pointerId) const;
};

}  // namespace engine
