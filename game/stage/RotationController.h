#pragma once
// Spins an object about the world axes at a set number of degrees per second. On a 2D body it
// turns the body about z on each physics step, so the spinner bats away what it meets.
#include "engine/core/Component.h"

namespace App::Core {

class RotationController : public engine::Component {
    VORRO_COMPONENT_NS(RotationController, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Update() override;
    void FixedUpdate() override;

    void Play() { _mCanMove = true; }
    void Stop() { _mCanMove = false; }
    bool IsPlaying() const { return _mCanMove; }
    // Turns by one update of `dt` seconds.
    void Step(float dt);

    float SpeedX = 0.0f;
    float SpeedY = 0.0f;
    float SpeedZ = 0.0f;

private:
    bool _mCanMove = false;
};

}  // namespace App::Core
