/*
 * Stateless helpers that read a DateTime's fields and, where they return a date, build a new one
 * from chosen fields with the kind of t.
 */
#include "game/core/DateTimeExtentions.h"

using engine::DateTime;

int64_t DateTimeExtentions::GetMillSecond(const DateTime& t) {
    return t.hour() * 3600000LL + t.minute() * 60000LL + t.second() * 1000LL + t.millisecond();
}

int64_t DateTimeExtentions::GetUnixTime(const DateTime& t) {
    int64_t ms = t.ToUnixMilliseconds();
    // Rounds down on both sides of the epoch, where plain division would round towards zero: -1 ms
    // gives -(1000 / 1000) = -1, not 0, and -1000 ms gives -1 as well.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

bool DateTimeExtentions::IsChangeDate(const DateTime& a, const DateTime& b) {
    return a.year() != b.year() || a.month() != b.month() || a.day() != b.day();
}

DateTime DateTimeExtentions::StripTime(const DateTime& t) { return DateTime(t.year(), t.month(), t.day(), 0, 0, 0, 0, t.kind()); }

DateTime DateTimeExtentions::StripDate(const DateTime& t, std::optional<DateTime> base) {
    DateTime b = base.value_or(DateTime::MinValue());
    // Milliseconds are dropped, and the kind comes from t even when base has another.
    return DateTime(b.year(), b.month(), b.day(), t.hour(), t.minute(), t.second(), 0, t.kind());
}

int DateTimeExtentions::DaysInMonth(const DateTime& t) { return DateTime::DaysInMonth(t.year(), t.month()); }

DateTime DateTimeExtentions::BeginOfMonth(const DateTime& t) {
    return DateTime(t.year(), t.month(), 1, t.hour(), t.minute(), t.second(), t.millisecond(), t.kind());
}

DateTime DateTimeExtentions::EndOfMonth(const DateTime& t) {
    // Midnight at the start of the last day, whereas BeginOfMonth keeps the time of day.
    return DateTime(t.year(), t.month(), DaysInMonth(t), 0, 0, 0, 0, t.kind());
}
