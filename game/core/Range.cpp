/*
 * Draws a random float between the range's two bounds using the engine's generator.
 */
#include "game/core/Range.h"

#include "engine/core/Random.h"

namespace ZoLib {

float Range::GetRandom() const { return engine::Random::Range(min, max); }

}  // namespace ZoLib
