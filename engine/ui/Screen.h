#pragma once
// The device screen: size in pixels, the safe area (the part no cut-out or rounded corner
// covers), orientation and resolution requests. On the desktop a cut-out can be simulated
// (the player's --cutout option) so layouts that avoid a notch can be tried.
#include "engine/core/EngineModule.h"
#include "engine/render/Rect.h"

namespace engine {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

// Per-runtime screen settings behind the Screen facade.
class ScreenState : public EngineModule {
public:
    int cutoutTop = 0;     // pixels hidden at the top in portrait (at the left in landscape)
    int cutoutBottom = 0;  // pixels kept clear at the bottom (home indicator)
    ScreenOrientation requested = ScreenOrientation::AutoRotation;
    float dpi = 96.0f;
    bool fullScreenRequested = false;
};

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation o);
    static Resolution currentResolution();
    // Sets the rendering resolution; see Screen.cpp for what full screen means on a desktop.
    static void SetResolution(int width, int height, bool fullscreen);
    static bool fullScreen();
    static void set_fullScreen(bool on);
    static float dpi();
    // Insets in pixels that the safe area leaves out; 0, 0 removes the simulated cut-out.
    static void SimulateCutout(int top, int bottom);
};

}  // namespace engine
