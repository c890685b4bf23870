#pragma once
// The short mark a refused touch leaves where an obstacle stopped it: it pops up, fades out over
// `_Duration` seconds of game time and then removes its object.
#include "engine/core/Component.h"

namespace App::Vorro {

class RefusedMark : public engine::Component {
    VORRO_COMPONENT_NS(RefusedMark, "App.Vorro")
public:
    void Reflect(engine::Reflector& r) override { r("_Duration", _Duration); }
    void Start() override;
    void Update() override;

    float Duration() const { return _Duration; }
    // 1 when shown, 0 once faded.
    float Opacity() const;

private:
    void Apply();

    float _Duration = 0.3f;
    float _mElapsed = 0.0f;
    float _mBaseAlpha = 1.0f;
};

}  // namespace App::Vorro
