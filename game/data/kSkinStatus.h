#pragma once
// The state of one skin, stored as its number: never renumber.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

enum class kSkinStatus : int32_t { Lock = 0, CanUnlock = 1, Unlock = 2 };

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::kSkinStatus> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Lock", "CanUnlock", "Unlock"};
};
