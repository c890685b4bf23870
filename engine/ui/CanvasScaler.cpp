/*
 * Computes a canvas scale from the screen size, with 1 as the fallback for unusable sizes or
 * constants.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::Reflect(Reflector& r) {
    r("uiScaleMode", mode_);
    r("referenceResolution", reference_);
    r("matchWidthOrHeight", match_);
    r("scaleFactor", constantScale_);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0 ? constantScale_ : 1.0f;
    if (w <= 0 || h <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    float m = std::clamp(match_, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: ratios 2 and 0.5 at match 0.5 give (1 - 1)
    // / 2 = 0, so 2^0 = 1, where a plain average gives 1.25.
    float logW = std::log2(w / reference_.x);
    float logH = std::log2(h / reference_.y);
    return std::pow(2.0f, logW + (logH - logW) * m);
}

}  // namespace engine
