#pragma once
// Blends its canvas between matching the width (phones 16:9 and taller) and matching the
// height (4:3 tablets) by the screen's shape.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"

class CanvasScalePresenter : public engine::Component {
    VORRO_COMPONENT(CanvasScalePresenter)
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // The match for a screen of this size: 0 at height/width 1.77777 and above, 1 at 1.33333 and below.
    static float MatchFor(int screenWidth, int screenHeight);

private:
    engine::Ref<engine::CanvasScaler> _canvasScaler;
};
