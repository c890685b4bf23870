/*
 * Picks one of three stored offsets from the safe area and orientation, then shrinks the panel by
 * it. This happens once, in Start, so a later rotation does not move the edges again.
 */
#include "game/ui/AdjustResolutionRectTransform.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace ZoLib {

void AdjustResolutionRectTransform::Reflect(engine::Reflector& r) {
    r("NormalOffset", NormalOffset);
    r("iPhoneXPortraitOffset", iPhoneXPortraitOffset);
    r("iPhoneXLandscapeOffset", iPhoneXLandscapeOffset);
}

ViewAreaOffset AdjustResolutionRectTransform::ChooseOffset() const {
    // A safe area as tall as the screen means nothing is cut off in height; 1900 of 2000 pixels
    // would go on to the orientation test.
    if (engine::Screen::height() == static_cast<int>(engine::Screen::safeArea().height)) return NormalOffset;
    auto orientation = engine::Screen::orientation();
    if (orientation == engine::ScreenOrientation::LandscapeLeft ||
        orientation == engine::ScreenOrientation::LandscapeRight)
        return iPhoneXLandscapeOffset;
    return iPhoneXPortraitOffset;
}

void AdjustResolutionRectTransform::Start() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Error("AdjustResolutionRectTransform: '" + entik()->name() + "' has no RectTransform");
        return;
    }
    engine::Vector2 max = rect->offsetMax();
    engine::Vector2 min = rect->offsetMin();
    ViewAreaOffset offset = ChooseOffset();
    // Offsets add to the panel's existing margins: with top 80 and bottom 30, edges at 0 become
    // -80 and 30.
    rect->set_offsetMax({max.x, max.y - static_cast<float>(offset.top)});
    rect->set_offsetMin({min.x, min.y + static_cast<float>(offset.bottom)});
}

}  // namespace ZoLib
