#pragma once
// Sets its canvas's scale factor from the screen size: constant pixel size, or scaled so a
// reference resolution (750 x 1334 by default) fits, blending between matching the width
// (match 0) and the height (match 1) on a logarithmic scale.
#include "engine/core/Component.h"
#include "engine/core/Reflector.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
template <> struct EnumNames<ScaleMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class CanvasScaler final : public Component {
    VORRO_COMPONENT(CanvasScaler)

public:
    void Reflect(Reflector& r) override;

    ScaleMode uiScaleMode() const { return mode_; }
    void set_uiScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 referenceResolution() const { return reference_; }
    void set_referenceResolution(Vector2 r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void set_matchWidthOrHeight(float m) { match_ = m; }
    float scaleFactor() const { return constantScale_; }
    void set_scaleFactor(float s) { constantScale_ = s; }

    // The canvas scale factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{750.0f, 1334.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

}  // namespace engine
