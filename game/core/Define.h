#pragma once
// The shared game vocabulary: sound effects, backgrounds, ball numbers, death kinds, coins.
// The numbering is stored and used as indices: never renumber (new values go at the end).
#include <cstdint>

#include "engine/core/Reflector.h"

namespace App::Core {

struct Define {
    // Blocked: a touch or stroke refused by an obstacle; Click: a button; Miss: a lost try.
    enum class kSe : int32_t { Clear = 0, Combine = 1, Bomb = 2, Knife = 3, Fall = 4, Blocked = 5, Click = 6, Miss = 7 };
    enum class kLocation : int32_t { Wood = 0, Paper = 1, WallPaper = 2, Plaid = 3, Cork = 4, Dot = 5 };
    enum class kBall : int32_t {
        Ball2 = 0, Ball4 = 1, Ball8 = 2, Ball16 = 3, Ball32 = 4, Ball64 = 5,
        Ball128 = 6, Ball256 = 7, Ball512 = 8, Ball1024 = 9, Ball2048 = 10,
    };
    enum class kDead : int32_t { Fall = 0, Charred = 1, Blood = 2 };

    // Coins one cleared stage earns.
    static constexpr int ClearCoin = 10;

    // The number a ball shows: 2 to the power (value + 1).
    static constexpr int BallNumber(kBall b) { return 1 << (static_cast<int>(b) + 1); }
};

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::Define::kSe> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Clear", "Combine", "Bomb", "Knife", "Fall", "Blocked", "Click", "Miss"};
};
template <> struct engine::EnumNames<App::Core::Define::kLocation> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Wood", "Paper", "WallPaper", "Plaid", "Cork", "Dot"};
};
template <> struct engine::EnumNames<App::Core::Define::kBall> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Ball2", "Ball4", "Ball8", "Ball16", "Ball32", "Ball64",
                                            "Ball128", "Ball256", "Ball512", "Ball1024", "Ball2048"};
};
template <> struct engine::EnumNames<App::Core::Define::kDead> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Fall", "Charred", "Blood"};
};
