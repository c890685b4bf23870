/*
 * Pins down date parsing and calendar arithmetic: the one accepted HTTP date form, carries across
 * a leap day, and Unix milliseconds on both sides of 1970.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

TEST(DateTimeTest, ParsesTheHttpDateFormAndRefusesOthers) {
    auto d = DateTime::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, DateTime(1994, 11, 6, 8, 49, 37, 0, DateTimeKind::Utc));
    EXPECT_EQ(d->kind(), DateTimeKind::Utc);
    EXPECT_EQ(d->dayOfWeek(), 0);
    // Among these are the older dashed form, a day February does not have, a zone other than GMT
    // and an unknown month name.
    for (const char* bad : {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 31 Feb 2026 08:49:37 GMT",
                            "Sun, 06 Nov 1994 08:49:37 PST", "Sun, 06 Foo 1994 08:49:37 GMT", "garbage"}) {
        EXPECT_FALSE(DateTime::ParseHttpDate(bad)) << bad;
    }
}

TEST(DateTimeTest, CalendarFieldsAndUnixMilliseconds) {
    DateTime t(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.millisecond(), 999);
    DateTime next = t.AddMilliseconds(1);
    EXPECT_EQ(next, DateTime(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToUnixMilliseconds(), 0);
    // One millisecond before the epoch belongs to 1969, so negative values must round down, not
    // towards zero.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).year(), 1969);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 0).hour(), 23);
    // Changing between local time and UTC alters the calendar fields but not the instant.
    DateTime local = DateTime::UtcNow().ToLocalTime();
    EXPECT_EQ(local.ToUniversalTime().ToUnixMilliseconds(), local.ToUnixMilliseconds());
}

}  // namespace
