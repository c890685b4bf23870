#pragma once
// A calendar date and time to the millisecond, local or universal (UTC).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    static DateTime MinValue() { return DateTime(1, 1, 1); }
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static DateTime FromUnixMilliseconds(int64_t ms, DateTimeKind kind = DateTimeKind::Utc);
    // "Sun, 06 Nov 1994 08:49:37 GMT" (the HTTP Date header form); nothing when it is not one.
    static std::optional<DateTime> ParseHttpDate(const std::string& text);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int dayOfWeek() const;  // 0 = Sunday
    DateTimeKind kind() const { return kind_; }
    DateTime date() const;  // this day at 00:00:00

    // Universal time, taking local times through the machine's time zone.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    int64_t ToUnixMilliseconds() const;  // of the universal time

    DateTime AddMilliseconds(int64_t ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(static_cast<int64_t>(s * 1000.0)); }
    DateTime AddDays(int days) const { return AddMilliseconds(static_cast<int64_t>(days) * 86400000LL); }
    // "2026-12-23T01:37:29.000" (+ "Z" when universal).
    std::string ToIsoString() const;

    // Milliseconds since 0001-01-01 00:00:00 of the same kind.
    int64_t totalMilliseconds() const { return ms_; }
    bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
    bool operator<(const DateTime& o) const { return ms_ < o.ms_; }

private:
    DateTime(int64_t ms, DateTimeKind kind) : ms_(ms), kind_(kind) {}
    void Civil(int& y, int& m, int& d) const;

    int64_t ms_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
