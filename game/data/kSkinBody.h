#pragma once
// Which body a skin dresses. None and __END__ are bounds; Player is the only real body.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

enum class kSkinBody : int32_t { None = -1, Player = 0, __END__ = 1 };

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::kSkinBody> {
    static constexpr int first = -1;
    static constexpr const char* names[] = {"None", "Player", "__END__"};
};
