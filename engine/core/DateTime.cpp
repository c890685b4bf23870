/*
 * Keeps a date and time as one count of milliseconds from 0001-01-01, tagged as UTC or local, and
 * derives the calendar fields on request. Going in, a civil date becomes a day number and the time
 * of day is added; coming out, the count is split by floored division and the day number is turned
 * back into year, month and day. Local values hold wall-clock time, so conversions shift the count
 * by the zone's offset. Unix time differs by a fixed number of days.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t kMsPerDay = 86400000LL;

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day at its very end, so January and
    // February belong to the year before.
    y -= m <= 2;
    // Biased so that negative years round down; yoe then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counts days from 1 March, the 153/5 slope reproducing the 31 and 30 day pattern: March
    // starts at 0, April at 31, May at 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01, era is 5 and doe is 0, giving 730485 - 719468 = 11017.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections remove leap days before dividing. On the last day of an era, 146096, they
    // give 145999 / 365 = 399; without the final term it would come out as 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: January and February go back to the following civil year.
    y = static_cast<int>(yy + (m <= 2));
}

// Comes to 719162, the shift between the class's own day count and Unix days.
const int64_t kEpochDaysFromYear1 = -DaysFromCivil(1, 1, 1);  // 1970-01-01 counted from 0001-01-01

// Plain division rounds toward zero, which would misplace times before the origin: -1 / 1000 is 0,
// whereas this returns -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The offset is looked up for a given instant because daylight saving changes it; east of UTC is
// positive, so UTC+9 gives 32400000.
int64_t LocalOffsetMs(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDaysFromYear1;
    // Time parts are simply added, so hour 24 means midnight of the next day.
    ms_ = days * kMsPerDay + hour * 3600000LL + minute * 60000LL + second * 1000LL + millisecond;
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms, DateTimeKind kind) {
    return DateTime(ms + kEpochDaysFromYear1 * kMsPerDay, kind);
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(now).count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1 to 12 yields 0 rather than reading past the table.
int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void DateTime::Civil(int& y, int& m, int& d) const {
    CivilFromDays(FloorDiv(ms_, kMsPerDay) - kEpochDaysFromYear1, y, m, d);
}

int DateTime::year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
// Subtracting the floored day keeps the remainder non-negative even before year 1: a count of -1
// falls in hour 23.
int DateTime::hour() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 3600000LL); }
int DateTime::minute() const { return static_cast<int>((ms_ - FloorDiv(ms_, 3600000LL) * 3600000LL) / 60000LL); }
int DateTime::second() const { return static_cast<int>((ms_ - FloorDiv(ms_, 60000LL) * 60000LL) / 1000LL); }
int DateTime::millisecond() const { return static_cast<int>(ms_ - FloorDiv(ms_, 1000LL) * 1000LL); }
int DateTime::dayOfWeek() const {
    int64_t days = FloorDiv(ms_, kMsPerDay) - kEpochDaysFromYear1;  // 1970-01-01 was a Thursday
    // Sunday is 0. Day 0 gives 11 % 7 = 4, Thursday; adding 11 also lifts negative remainders
    // above zero, so day -1 gives 3.
    return static_cast<int>(((days % 7) + 11) % 7);
}

// Midnight in the value's own kind: a local time yields local midnight.
DateTime DateTime::date() const { return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay, kind_); }

// A local value is converted to UTC first, since Unix time counts from a UTC origin.
int64_t DateTime::ToUnixMilliseconds() const { return ToUniversalTime().ms_ - kEpochDaysFromYear1 * kMsPerDay; }

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    int64_t asIfUtc = ms_ - kEpochDaysFromYear1 * kMsPerDay;
    int64_t offset = LocalOffsetMs(FloorDiv(asIfUtc, 1000));
    return DateTime(ms_ - offset, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    // Shifting a value that is already local would apply the offset twice.
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t unixMs = ms_ - kEpochDaysFromYear1 * kMsPerDay;
    return DateTime(ms_ + LocalOffsetMs(FloorDiv(unixMs, 1000)), DateTimeKind::Local);
}

DateTime DateTime::AddMilliseconds(int64_t ms) const { return DateTime(ms_ + ms, kind_); }

std::optional<DateTime> DateTime::ParseHttpDate(const std::string& text) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char wday[4] = {}, mon[4] = {}, zone[4] = {};
    int d = 0, y = 0, hh = 0, mm = 0, ss = 0;
    // "%3s" stops after the three letters of the day, so the comma that follows is matched
    // literally.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", wday, &d, mon, &y, &hh, &mm, &ss, zone) != 8)
        return std::nullopt;
    if (std::strcmp(zone, "GMT") != 0 && std::strcmp(zone, "UTC") != 0) return std::nullopt;
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(mon, months[i]) == 0) month = i + 1;
    if (month == 0 || d < 1 || d > DaysInMonth(y, month) || hh > 23 || mm > 59 || ss > 60) return std::nullopt;
    // A leap second is folded into second 59, so 23:59:60 stays on the same day instead of rolling
    // over to the next.
    return DateTime(y, month, d, hh, mm, ss == 60 ? 59 : ss, 0, DateTimeKind::Utc);
}

std::string DateTime::ToIsoString() const {
    char buf[40];
    // The Z suffix marks UTC; a local value gets no suffix, so its offset cannot be recovered from
    // the text.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", year(), month(), day(), hour(), minute(),
                  second(), millisecond(), kind_ == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

}  // namespace engine
