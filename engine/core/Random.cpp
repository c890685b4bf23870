/*
 * Draws random numbers, points and rotations from the current Runtime's generator. The draws all
 * come from NextU64, which advances four words of shared state, so an added draw shifts what later
 * calls get.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
RandomState& R() { return Runtime::Current().random(); }
}  // namespace

RandomState::RandomState(uint64_t seed) { Seed(seed); }

// SplitMix advances seed through its reference, so the four words differ and cannot all be zero, a
// state the generator would never leave.
void RandomState::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
uint64_t RandomState::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits and divides by 2^53, so the largest result is just under 1.
double RandomState::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

void Random::InitState(uint64_t seed) { R().Seed(seed); }

float Random::value() {
    // Inclusive of 1 like a game programmer expects of "a value in [0, 1]".
    return static_cast<float>(static_cast<double>(R().NextU64() >> 40) / static_cast<double>((1ULL << 24) - 1));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int. Range(3, 7) has span 4, so remainders
    // 0..3 give 3..6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(R().NextU64() % span));
}

Vector2 Random::insideUnitCircle() {
    double a = R().NextDouble() * 2.0 * Mathf::PI;
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    double r = std::sqrt(R().NextDouble());
    return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
}

Vector3 Random::onUnitSphere() {
    // Slices of equal height have equal area on a sphere, so an even z covers it evenly.
    double z = R().NextDouble() * 2.0 - 1.0;
    double a = R().NextDouble() * 2.0 * Mathf::PI;
    double r = std::sqrt(1.0 - z * z);
    return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), static_cast<float>(z)};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * static_cast<float>(std::cbrt(R().NextDouble())); }

Quaternion Random::rotation() {
    return Quaternion::AngleAxis(Range(0.0f, 360.0f), onUnitSphere());
}

}  // namespace engine
