#pragma once
// The status a stage play controller publishes and the game manager follows.
#include <cstdint>

#include "engine/core/Reflector.h"

enum class kInGameStatus : int32_t {
    None = 0,
    Title = 1,
    Playing = 2,
    CantTouchPlaying = 3,
    WillClear = 4,
    Clear = 5,
    WillGameOver = 6,
    GameOver = 7,
    Skip = 8,
    Retry = 9,
};

template <> struct engine::EnumNames<kInGameStatus> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"None",      "Title", "Playing",  "CantTouchPlaying", "WillClear",
                                            "Clear",     "WillGameOver", "GameOver", "Skip", "Retry"};
};

// The value's name as the enumeration spells it ("Clear").
const char* ToString(kInGameStatus status);
