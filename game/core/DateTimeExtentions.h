#pragma once
// Date and time arithmetic the game's records rely on.
#include <cstdint>
#include <optional>

#include "engine/core/DateTime.h"

struct DateTimeExtentions {
    static inline const engine::DateTime UnixEpoch{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc};

    // Milliseconds since midnight; wraps to 0 at midnight.
    static int64_t GetMillSecond(const engine::DateTime& t);
    // Whole seconds from the epoch to t in universal time.
    static int64_t GetUnixTime(const engine::DateTime& t);
    static bool IsChangeDate(const engine::DateTime& a, const engine::DateTime& b);
    static engine::DateTime StripTime(const engine::DateTime& t);
    // base's date with t's time of day (to the second); the smallest date when base is absent.
    static engine::DateTime StripDate(const engine::DateTime& t, std::optional<engine::DateTime> base = std::nullopt);
    static int DaysInMonth(const engine::DateTime& t);
    static engine::DateTime BeginOfMonth(const engine::DateTime& t);
    static engine::DateTime EndOfMonth(const engine::DateTime& t);
};
