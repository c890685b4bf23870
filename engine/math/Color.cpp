/*
 * Converts float colours to bytes and blends between two colours.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Clamps before scaling, so out-of-range channels saturate instead of wrapping; 0.5 gives 127.5,
// which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Color32 Color::ToBytes() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
