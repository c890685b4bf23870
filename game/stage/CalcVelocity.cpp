/*
 * Solves d = v·t + g·t²/2 for the starting velocity v, where g is negative when gravity points
 * down.
 */
#include "game/stage/CalcVelocity.h"

#include <cmath>

#include "engine/physics3d/Physics.h"

namespace App::Core {

using engine::Vector3;

Vector3 CalcVelocity::CalcInitialVelocityWithTime(float time, Vector3 d) {
    float g = engine::Physics::gravity().y;
    return {d.x / time, d.y / time - g * time / 2.0f, d.z / time};
}

Vector3 CalcVelocity::CalcInitialVelocity(float degree, Vector3 d) {
    float g = engine::Physics::gravity().y;
    float theta = degree * 0.017453292f;
    float h = Vector3(d.x, 0.0f, d.z).magnitude();
    float tanTheta = std::sin(theta) / std::cos(theta);
    // Flight time, from d.y = h·tanθ + g·t²/2: at 45° with h = 10, d.y = 0 and g = -10 it is √2,
    // about 1.41.
    float t = std::sqrt(std::fabs(2.0f * (d.y - h * tanTheta) / g));
    return {d.x / t, d.y / t - g * t / 2.0f, d.z / t};
}

}  // namespace App::Core
