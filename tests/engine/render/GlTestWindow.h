#pragma once
// The OpenGL window for tests that compare it with the software surface: null without a
// display, or where the machine gives only the software window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/WindowRenderBackend.h"

namespace engine::testing {

inline std::unique_ptr<RenderBackend> OpenGlTestWindow(int width, int height) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    // Many tests share one X server: under load a connection is now and then refused (SDL then
    // finds only its offscreen driver), so a display that is there gets a few tries.
    std::string error;
    for (int attempt = 0; attempt < 4; ++attempt) {
        error.clear();
        auto window = CreateWindowRenderBackend("Vorro test", width, height, &error, WindowDrawing::Gpu);
        if (window && std::string(window->name()) == "opengl-window") return window;
        if (window || error.find("no display") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // With a display, a missing window is worth a line: the case is skipped, not passed.
    std::fprintf(stderr, "no OpenGL test window on %s: %s\n", display, error.empty() ? "software window only" : error.c_str());
    return nullptr;
}

}  // namespace engine::testing
