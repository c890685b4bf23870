#pragma once
// One stored pose of an object (local position, Euler angles, scale), and a per-axis switch.
#include "engine/core/Reflector.h"
#include "engine/math/Vector3.h"

namespace ZoLib {

struct TransformData {
    engine::Vector3 LocalPosition;
    engine::Vector3 LocalEulerAngles;
    engine::Vector3 LocalScales{1, 1, 1};

    void Reflect(engine::Reflector& r) {
        r("LocalPosition", LocalPosition);
        r("LocalEulerAngles", LocalEulerAngles);
        r("LocalScales", LocalScales);
    }
};

struct IgnoreTransformAxis {
    bool x = false;
    bool y = false;
    bool z = false;

    void Reflect(engine::Reflector& r) {
        r("x", x);
        r("y", y);
        r("z", z);
    }
};

}  // namespace ZoLib
