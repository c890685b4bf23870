#pragma once
// Durations meant as real time, stretched by the current time scale before they are waited.
#include "engine/core/Time.h"

namespace ZoLib {

struct FloatExtension {
    static float WithTimeScale(float x) { return x * engine::Time::timeScale(); }
};

}  // namespace ZoLib
