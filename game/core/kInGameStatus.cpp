/*
 * Looks a status up by value in its name table, giving "Unknown" outside it.
 */
#include "game/core/kInGameStatus.h"

const char* ToString(kInGameStatus status) {
    auto& names = engine::EnumNames<kInGameStatus>::names;
    int i = static_cast<int>(status);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Unknown";
}
