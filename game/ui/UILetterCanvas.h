#pragma once
// The side bars that frame the designed 750 x 1334 view on screens wider than it (tablets);
// on narrower or equal screens the bars' object removes itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace App::Core {

class UILetterCanvas : public engine::Component {
    VORRO_COMPONENT_NS(UILetterCanvas, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    int BaseAspectWidth = 750;
    int BaseAspectHeight = 1334;

    // Whether a screen of this size shows the bars.
    bool NeedsBars(int screenWidth, int screenHeight) const;

private:
    engine::Ref<engine::RectTransform> _mLeftLetterRect;
    engine::Ref<engine::RectTransform> _mRightLetterRect;
};

}  // namespace App::Core
