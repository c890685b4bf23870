#pragma once
// The desktop window: the software surface shown in a resizable SDL window, stretched to fill
// it. Resize() sets the rendering resolution as a phone would (the window keeps its size and the
// frame is scaled into it); resizing the window keeps that ratio. The program that owns the
// event loop passes window events on through these calls.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class WindowRenderBackend : public RenderBackend {
public:
    // The SDL window id, to match window events against.
    virtual uint32_t windowId() const = 0;
    // The window's size changed: the rendering resolution follows, keeping its ratio to it.
    virtual void OnWindowResized(int width, int height) = 0;
    // A point in window pixels (origin top-left, as window events give it) in screen pixels
    // (origin bottom-left, in the rendering resolution).
    virtual void WindowToScreen(float windowX, float windowY, float& screenX, float& screenY) const = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// Null with `error` set when no window can be opened (no display, no video driver).
std::unique_ptr<WindowRenderBackend> CreateWindowRenderBackend(const std::string& title, int width, int height,
                                                               std::string* error);

}  // namespace engine
