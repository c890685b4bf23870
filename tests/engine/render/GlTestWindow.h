#pragma once
// The OpenGL window for tests that compare it with the software surface: null without a
// display, or where the machine gives only the software window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/WindowRenderBackend.h"

namespace engine::testing {

inline std::unique_ptr<RenderBackend> OpenGlTestWindow(int width, int height) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    std::string error;
    auto window = CreateWindowRenderBackend("Vorro test", width, height, &error, WindowDrawing::Gpu);
    // With a display, a missing window is worth a line: the case is skipped, not passed.
    if (!window) std::fprintf(stderr, "no OpenGL test window on %s: %s\n", display, error.c_str());
    if (!window || std::string(window->name()) != "opengl-window") return nullptr;
    return window;
}

}  // namespace engine::testing
