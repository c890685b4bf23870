#pragma once
// Puts a title element where it hides nothing of the stage the player is planning for: the
// first of its spots whose screen rectangle, grown by a margin, meets no drawn object of the
// stage layout (balls, traps, parts, floors) as the stage camera shows them. With no spot free
// the element is hidden. It keeps checking every frame until Stop (or until its own object is
// hidden), so a stage that sets itself up after the title appeared is still seen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/ui/RectTransform.h"

namespace App::Core {

class UIStageClearPlacer : public engine::Component {
    VORRO_COMPONENT_NS(UIStageClearPlacer, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void LateUpdate() override;
    void OnDisable() override;

    // Moves the element to the first free spot and shows it, now and every frame after; false
    // (the element hidden) when every spot would cover something.
    bool Place();
    // Leaves the element as it is from now on.
    void Stop();

    // Screen rectangles (pixels, origin bottom-left) of what the current stage layout draws.
    static std::vector<engine::Rect> StageObjectsOnScreen();

    // Anchored positions of the element, tried in order.
    std::vector<engine::Vector2> Spots;
    // Canvas units kept clear round the element.
    float Margin = 8.0f;

private:
    bool PlaceNow();

    engine::Ref<engine::RectTransform> _mTarget;
    bool _mPlacing = false;
};

}  // namespace App::Core
