#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
ScreenState& State() { return Runtime::Current().Module<ScreenState>(); }
RenderSystem& Render() { return Runtime::Current().Module<RenderSystem>(); }
}  // namespace

int Screen::width() { return Render().screenWidth(); }
int Screen::height() { return Render().screenHeight(); }

ScreenOrientation Screen::orientation() {
    auto requested = State().requested;
    if (requested != ScreenOrientation::AutoRotation && requested != ScreenOrientation::Unknown) return requested;
    return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::set_orientation(ScreenOrientation o) { State().requested = o; }

Rect Screen::safeArea() {
    float w = static_cast<float>(width()), h = static_cast<float>(height());
    auto& s = State();
    float top = static_cast<float>(std::max(0, s.cutoutTop)), bottom = static_cast<float>(std::max(0, s.cutoutBottom));
    auto o = orientation();
    if (o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight) {
        // The notch sits at a side; both sides are kept clear, and the home indicator at the bottom.
        float side = std::min(top, w * 0.5f);
        return {side, std::min(bottom, h), std::max(0.0f, w - 2 * side), std::max(0.0f, h - bottom)};
    }
    top = std::min(top, h);
    bottom = std::min(bottom, h - top);
    return {0, bottom, w, h - top - bottom};
}

Resolution Screen::currentResolution() { return {width(), height(), 60}; }

void Screen::SetResolution(int w, int h, bool fullscreen) {
    // The rendering resolution changes as on a phone; a desktop window keeps its size and shows
    // the frame scaled (it goes full screen only when the player asks, with F11).
    Render().SetScreenSize(w, h);
    State().fullScreenRequested = fullscreen;
}

bool Screen::fullScreen() { return State().fullScreenRequested || Render().backend().isFullscreen(); }

void Screen::set_fullScreen(bool on) {
    State().fullScreenRequested = on;
    Render().backend().SetFullscreen(on);
}
float Screen::dpi() { return State().dpi; }

void Screen::SimulateCutout(int top, int bottom) {
    State().cutoutTop = std::max(0, top);
    State().cutoutBottom = std::max(0, bottom);
}

}  // namespace engine
