#pragma once
// A glow that rises on a mesh's materials and holds until cancelled.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Sequence.h"

namespace App::Core {

class EmissionEffect : public engine::Component {
    VORRO_COMPONENT_NS(EmissionEffect, "App.Core")

public:
    void Reflect(engine::Reflector& r) override { r("_Intensity", _Intensity); }
    void Start() override { _mRenderer = GetComponent<engine::Renderer>(); }
    void OnDestroy() override { KillSequence(); }

    void SetIntensity(float value) { _Intensity = value; }
    // After `delay` seconds the glow rises from black to white x _Intensity over `duration`.
    void Flash(float duration, float delay);
    // Stops the glow on the first material.
    void Cancel();
    bool isRunning() const { return _hasSequence && _mSequence.IsActive(); }

private:
    void KillSequence();
    void SetEmission(float glow);

    float _Intensity = 0.7f;
    engine::Sequence _mSequence;
    bool _hasSequence = false;
    engine::Ref<engine::Renderer> _mRenderer;
};

}  // namespace App::Core
