#pragma once
// The kind of a skin within its body: ordinary or special.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

enum class kSkinSubType : int32_t { Normal = 0, Special = 1 };

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::kSkinSubType> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Normal", "Special"};
};
