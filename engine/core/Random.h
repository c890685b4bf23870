#pragma once
// The engine's pseudo-random source; seeded per runtime so a headless run can be replayed.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomState {
public:
    explicit RandomState(uint64_t seed = 0x5eed);
    void Seed(uint64_t seed);
    uint64_t NextU64();
    double NextDouble();  // [0, 1)

private:
    uint64_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static float value();                       // [0, 1]
    static float Range(float min, float max);   // [min, max]
    static int Range(int min, int max);         // [min, max); min when max <= min
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

}  // namespace engine
