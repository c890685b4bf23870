#pragma once
// Launch velocities for throws under the 3D physics gravity.
#include "engine/math/Vector3.h"

namespace App::Core {

struct CalcVelocity {
    // Launches `degree` degrees above the horizontal and passes through positionDelta. The
    // absolute value under the root keeps unreachable angles from giving NaN (the throw then
    // misses). degree must be above 0.
    static engine::Vector3 CalcInitialVelocity(float degree, engine::Vector3 positionDelta);
    // Covers positionDelta in `time` seconds; time must be above 0.
    static engine::Vector3 CalcInitialVelocityWithTime(float time, engine::Vector3 positionDelta);
};

}  // namespace App::Core
