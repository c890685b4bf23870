#pragma once
// Components that want pointer presses on the UI implement these; the UI system finds the
// nearest one upward from the graphic under the pointer. A click is a press and a release over
// the same handler.
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

struct PointerEventData {
    int pointerId = -1;         // a finger id, or -1 for the mouse
    Vector2 position;           // pixels, origin at the bottom left
    Vector2 pressPosition;
    const Camera* pressEventCamera = nullptr;  // the canvas's camera; null for overlay canvases
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
