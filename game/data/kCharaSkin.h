#pragma once
// Character skins of the shared game library; the ball catalogue does not use them.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

enum class kCharaSkin : int32_t { RescueMan = 0, Male = 1, Female = 2 };

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::kCharaSkin> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"RescueMan", "Male", "Female"};
};
