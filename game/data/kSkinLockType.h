#pragma once
// How a skin is obtained: owned from the start, for a rewarded ad, or for coins.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

enum class kSkinLockType : int32_t { None = 0, Reward = 1, Coin = 2 };

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::kSkinLockType> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"None", "Reward", "Coin"};
};
