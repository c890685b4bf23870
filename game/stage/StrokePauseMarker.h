#pragma once
// Pulses at the end of a stroke while an obstacle holds it paused, to show where drawing resumes.
#include "engine/core/Component.h"

namespace App::Vorro {

class StrokePauseMarker : public engine::Component {
    VORRO_COMPONENT_NS(StrokePauseMarker, "App.Vorro")
public:
    void Reflect(engine::Reflector& r) override { r("_Period", _Period); }
    void OnEnable() override { _mElapsed = 0.0f; }
    void Update() override;

    // Scale factor of the pulse now (1 at rest).
    float Pulse() const;

private:
    float _Period = 0.45f;  // seconds per beat
    float _mElapsed = 0.0f;
};

}  // namespace App::Vorro
