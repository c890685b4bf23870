#pragma once
// Keeps the designed view (750 x 1334 by default) visible on any screen shape: a tall phone
// sees the full designed width; a perspective camera never zooms in on wider screens.
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace ZoLib {

class CameraAdjustFieldOfView : public engine::Component {
    VORRO_COMPONENT_NS(CameraAdjustFieldOfView, "ZoLib")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // Fits `camera` to a screen of this size.
    void Adjust(engine::Camera& camera, int screenWidth, int screenHeight) const;

    int BaseAspectWidth = 750;
    int BaseAspectHeight = 1334;
};

}  // namespace ZoLib
