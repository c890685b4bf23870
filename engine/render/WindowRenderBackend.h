#pragma once
// The desktop window: frames drawn by OpenGL (or on the CPU) shown in a resizable SDL window,
// stretched to fill it. Resize() sets the rendering resolution as a phone would (the window keeps its size and the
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
    // The window's size changed: the rendering resolution follows, keeping its ratio to it. The
    // size the window really has wins over the one given.
    virtual void OnWindowResized(int width, int height) = 0;
    // The window's size on screen, in window pixels.
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // A point in window pixels (origin top-left, as window events give it) in screen pixels
    // (origin bottom-left, in the rendering resolution).
    virtual void WindowToScreen(float windowX, float windowY, float& screenX, float& screenY) const = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// How the window draws: through OpenGL (falling back to software, with one log line, where no
// GL context can be had), or on the CPU.
enum class WindowDrawing { Gpu, Software };

// Null with `error` set when no window can be opened (no display, no video driver). The
// backend's name() says how it draws: "opengl-window" or "window" (software).
std::unique_ptr<WindowRenderBackend> CreateWindowRenderBackend(const std::string& title, int width, int height,
                                                               std::string* error,
                                                               WindowDrawing drawing = WindowDrawing::Gpu);

}  // namespace engine
