#pragma once
// Input from the SDL window: the program's event loop hands each window event to HandleEvent,
// and the next frame sees them all.
//
// Positions become pixels with the origin at the bottom left: mouse coordinates are scaled from
// the window's size to its pixel size (they differ on high-density screens) and flipped; touch
// coordinates (SDL gives them as fractions of the window) are scaled to the pixel size. Finger
// ids are renumbered from 0, the lowest free id for each new finger. Touches that SDL makes up
// from the mouse are dropped (the mouse already reports them); mouse events SDL makes up from
// touches are kept, so the mouse path works on a touch screen too. Losing the window's focus
// cancels the fingers that are down.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/InputBackend.h"

union SDL_Event;

namespace engine {

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }

    // The window's size in the units of its mouse coordinates; the pixel size follows it unless
    // set apart. A size-changed window event updates the window size; a program that set the
    // pixel size apart sets it again then.
    void SetWindowSize(int width, int height);
    void SetPixelSize(int width, int height);

    // Takes one event of the window; returns false for events that are not pointer input.
    bool HandleEvent(const SDL_Event& event);

    void Poll(long long frame, std::vector<InputEvent>& out) override;

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromFraction(float x, float y) const;
    int FingerFor(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);

    float windowWidth_ = 1, windowHeight_ = 1;
    float pixelWidth_ = 1, pixelHeight_ = 1;
    bool pixelSizeSet_ = false;
    std::map<int64_t, int> fingers_;
    std::vector<InputEvent> queued_;
};

}  // namespace engine
