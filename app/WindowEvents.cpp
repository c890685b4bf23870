/*
 * Empties SDL's event queue and routes each event to the returned flags, to the window or to the
 * input backend. Quit, screenshot and reload are only reported; the caller acts on them. The input
 * backend may be null, in which case its events are dropped.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

#include "engine/input/SdlInputBackend.h"
#include "engine/render/WindowRenderBackend.h"

namespace vorro_app {

WindowRequests PumpWindowEvents(engine::WindowRenderBackend& window, engine::SdlInputBackend* input) {
    WindowRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                requests.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != window.windowId()) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
                // SDL sends this for size changes made by the program as well as by the user.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window.OnWindowResized(e.window.data1, e.window.data2);
                if (input) input->HandleEvent(e);
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; without this check, holding F11 would keep switching
                // full screen on and off.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) window.SetFullscreen(!window.isFullscreen());
                else if (e.key.keysym.sym == SDLK_F12) requests.screenshot = true;
                else if (e.key.keysym.sym == SDLK_ESCAPE) requests.quit = true;
                else if (e.key.keysym.sym == SDLK_r) requests.reload = true;
                break;
            default:
                if (input) input->HandleEvent(e);
                break;
        }
    }
    // The size the window really has (a refused full-screen switch leaves it as it was).
    if (input) input->SetWindowSize(window.windowWidth(), window.windowHeight());
    return requests;
}

}  // namespace vorro_app
