/*
 * Drives the object's local scale from the time since it was enabled, replacing whatever scale it
 * had.
 */
#include "game/stage/StrokePauseMarker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace App::Vorro {

float StrokePauseMarker::Pulse() const {
    constexpr float kTwoPi = 6.28318530718f;
    float phase = _Period > 0.0f ? _mElapsed / _Period : 0.0f;
    // With the default period the scale is 1 at 0 s, 1.45 at 0.225 s and 1 again at 0.45 s; a
    // period of 0 or less holds it at 1.
    return 1.0f + 0.45f * (0.5f - 0.5f * std::cos(kTwoPi * phase));
}

void StrokePauseMarker::Update() {
    _mElapsed += engine::Time::deltaTime();
    transform()->set_localScale(engine::Vector3::one() * Pulse());
}

}  // namespace App::Vorro
