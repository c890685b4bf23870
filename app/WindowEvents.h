#pragma once
// The desktop window's event pump: closing the window (or Esc) ends the run, F11 toggles full
// screen, F12 asks for a screenshot, R (development builds) reloads the scene, resizes reach the renderer and the input backend, and
// pointer events go to the input backend.
namespace engine {
class SdlInputBackend;
class WindowRenderBackend;
}  // namespace engine

namespace vorro_app {

struct WindowRequests {
    bool quit = false;
    bool screenshot = false;
    bool reload = false;  // development key R: load the first scene again
};

// Handles every event waiting now.
WindowRequests PumpWindowEvents(engine::WindowRenderBackend& window, engine::SdlInputBackend* input);

}  // namespace vorro_app
