/*
 * Checks the small list, enum, date, colour, interval and entik helpers against fixed inputs with
 * known answers. The tests share no state and can run in any order. The list, range and entik
 * tests create an engine::Runtime as their first local, so it exists before the helpers run and
 * outlives the pointers they use. Random helpers are checked by properties that must hold for
 * every draw, repeated many times, because no seed is set and no exact result can be expected.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/core/DateTimeExtentions.h"
#include "game/core/Define.h"
#include "game/core/EntikExtensions.h"
#include "game/core/ListExtensions.h"
#include "game/core/Range.h"
#include "game/core/UtilColor.h"
#include "game/core/UtilEnum.h"

using engine::DateTime;
using App::Core::Define;
using namespace ZoLib;

namespace {

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndLeavesASingleOneAlone) {
    engine::Runtime rt;
    std::vector<int> one{42};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});

    // The repeated 2 matters: comparing sorted copies catches a shuffle that loses an element or
    // doubles another, which a check by membership would miss.
    std::vector<int> many{1, 2, 2, 3, 5, 8, 13, 21};
    auto sorted = many;
    bool moved = false;
    // These eight values have 8!/2 = 20160 distinct orders, so a fair shuffle rarely returns the
    // input order. One changed round in twenty is enough, which keeps the test steady without a
    // seed.
    for (int round = 0; round < 20; ++round) {
        auto shuffled = many;
        ListExtensions::Shuffle(shuffled);
        moved |= shuffled != many;
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, sorted);
    }
    EXPECT_TRUE(moved);
}

TEST(ListExtensionsTest, EndsAndQueueOperations) {
    engine::Runtime rt;
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtensions::Front(list), "a");
    EXPECT_EQ(ListExtensions::Last(list), "c");
    // Pop and Shift remove what they return: {a, b, c} becomes {a, b}, then {b}, and Unshift puts
    // z in front to give {z, b}.
    EXPECT_EQ(ListExtensions::Pop(list), "c");
    EXPECT_EQ(ListExtensions::Shift(list), "a");
    ListExtensions::Unshift(list, std::string("z"));
    EXPECT_EQ(list, (std::vector<std::string>{"z", "b"}));
    for (int i = 0; i < 20; ++i) {
        auto& pick = ListExtensions::RandomOne(list);
        EXPECT_TRUE(pick == "z" || pick == "b");
    }
    list.clear();
    EXPECT_TRUE(ListExtensions::Empty(list));
}

TEST(UtilEnumTest, LengthsExistenceAndTheWrapCallersBuildOnIt) {
    EXPECT_EQ(UtilEnum::GetLength<Define::kLocation>(), 6);
    EXPECT_EQ(UtilEnum::GetLength<Define::kBall>(), 11);
    EXPECT_TRUE(UtilEnum::Exist<Define::kLocation>(5));
    EXPECT_FALSE(UtilEnum::Exist<Define::kLocation>(6));
    EXPECT_FALSE(UtilEnum::Exist<Define::kLocation>(-1));
    // Steps to the next value and wraps to the first. The number is tested with Exist before the
    // cast, so a value outside the enum is never produced: Dot plus one does not exist and gives
    // Wood.
    auto next = [](Define::kLocation l) {
        int n = static_cast<int>(l) + 1;
        return UtilEnum::Exist<Define::kLocation>(n) ? UtilEnum::Cast<Define::kLocation>(n) : Define::kLocation::Wood;
    };
    EXPECT_EQ(next(Define::kLocation::Cork), Define::kLocation::Dot);
    EXPECT_EQ(next(Define::kLocation::Dot), Define::kLocation::Wood);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(UtilEnum::Exist<Define::kDead>(static_cast<int>(UtilEnum::Random<Define::kDead>())));
}

TEST(DateTimeExtentionsTest, MillisecondsOfTheDayWrapAtMidnight) {
    // The largest possible result: 23 h = 82800000, 59 min = 3540000, 59 s = 59000, plus 999 makes
    // 86399999.
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2026, 12, 23, 23, 59, 59, 999)), 86399999);
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2026, 12, 24, 0, 0, 0, 0)), 0);
    EXPECT_EQ(DateTimeExtentions::GetMillSecond(DateTime(2026, 12, 23, 23, 59, 59, 999).AddMilliseconds(1)), 0);
}

TEST(DateTimeExtentionsTest, UnixTimeDateChangesAndMonthEdges) {
    using engine::DateTimeKind;
    // Whole seconds only: 1.5 s after the epoch counts as 1.
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(DateTime(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc)), 1);
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(DateTime(2026, 12, 23, 1, 37, 29, 0, DateTimeKind::Utc)), 1797989849);
    // A time of local kind must be brought back to UTC before counting, otherwise the two sides
    // would differ by the zone's offset.
    EXPECT_EQ(DateTimeExtentions::GetUnixTime(DateTime::UtcNow().ToLocalTime()),
              DateTimeExtentions::GetUnixTime(DateTime::UtcNow()));
    // The calendar day decides, not the time elapsed: one minute across midnight is a change, 23 h
    // 59 min within a day is not.
    EXPECT_TRUE(DateTimeExtentions::IsChangeDate(DateTime(2026, 12, 23, 23, 59), DateTime(2026, 12, 24, 0, 0)));
    EXPECT_FALSE(DateTimeExtentions::IsChangeDate(DateTime(2026, 12, 23, 0, 0), DateTime(2026, 12, 23, 23, 59)));
    EXPECT_EQ(DateTimeExtentions::StripTime(DateTime(2026, 2, 3, 4, 5, 6)), DateTime(2026, 2, 3));
    // The clock time comes from the first argument and the date from the second. The 7
    // milliseconds are dropped; without a second argument the date is 1 January of year 1.
    EXPECT_EQ(DateTimeExtentions::StripDate(DateTime(2026, 2, 3, 4, 5, 6, 7), DateTime(2020, 7, 8)),
              DateTime(2020, 7, 8, 4, 5, 6));
    EXPECT_EQ(DateTimeExtentions::StripDate(DateTime(2026, 2, 3, 4, 5, 6)), DateTime(1, 1, 1, 4, 5, 6));
    // 2024 is a leap year; 2100 is divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(DateTimeExtentions::DaysInMonth(DateTime(2024, 2, 10)), 29);
    EXPECT_EQ(DateTimeExtentions::DaysInMonth(DateTime(2100, 2, 10)), 28);
    // The two edges treat the time differently: the end is midnight at the start of the last day,
    // while the beginning keeps 05:00. Moments later on the 31st therefore compare greater than
    // EndOfMonth.
    EXPECT_EQ(DateTimeExtentions::EndOfMonth(DateTime(2026, 12, 23, 5, 0)), DateTime(2026, 12, 31));
    EXPECT_EQ(DateTimeExtentions::BeginOfMonth(DateTime(2026, 12, 23, 5, 0)), DateTime(2026, 12, 1, 5, 0));
}

TEST(UtilColorTest, HexColorAcceptsHtmlFormsAndOtherwiseGivesWhite) {
    struct Case {
        const char* text;
        engine::Color32 expected;
    };
    const engine::Color32 white{255, 255, 255, 255};
    // Short forms double each digit, so F80 reads as FF 88 00, which is 255, 136, 0. A missing
    // alpha means 255. A caller cannot tell a rejected text from a real white.
    for (auto c : {Case{"#FF8000", {255, 128, 0, 255}}, Case{"#ff800080", {255, 128, 0, 128}},
                   Case{"#F80", {255, 136, 0, 255}}, Case{"#F808", {255, 136, 0, 136}}, Case{"FF8000", white},
                   Case{"#GG0000", white}, Case{"#12345", white}, Case{"", white}, Case{"#", white},
                   Case{"red", white}}) {
        EXPECT_EQ(UtilColor::HexColor(c.text).ToBytes(), c.expected) << c.text;
    }
    EXPECT_EQ(UtilColor::ConvertRgb(255, 0, 51).ToBytes(), (engine::Color32{255, 0, 51, 255}));
}

TEST(RangeTest, ClampsAndDrawsInsideTheInterval) {
    engine::Runtime rt;
    Range r(-1.0f, 2.0f);
    EXPECT_EQ(r.GetValue(-5), -1.0f);
    EXPECT_EQ(r.GetValue(5), 2.0f);
    EXPECT_EQ(r.GetValue(0.5f), 0.5f);
    for (int i = 0; i < 100; ++i) {
        float v = r.GetRandom();
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 2.0f);
    }
}

TEST(EntikExtensionsTest, RemoveAllChildrenIsDeferredAndLayersReachEveryDescendant) {
    engine::Runtime rt;
    auto* root = engine::Entik::Create("root");
    // The tree has two direct children, a and b, and three descendants, since deep hangs below a.
    auto* a = engine::Entik::Create("a", root->transform());
    auto* deep = engine::Entik::Create("deep", a->transform());
    engine::Entik::Create("b", root->transform());
    EntikExtensions::SetLayerRecursively(root, 8);
    EXPECT_EQ(deep->layer(), 8);
    EXPECT_EQ(root->layer(), 8);

    EXPECT_EQ(EntikExtensions::GetComponentsInChildrenWithoutSelf<engine::Transform>(root).size(), 3u);
    EntikExtensions::RemoveAllChildren(root);
    // The children are still attached until the frame runs, so code that refills root in the same
    // frame finds old and new ones together.
    EXPECT_EQ(root->transform()->childCount(), 2u);
    rt.Frame();
    EXPECT_EQ(root->transform()->childCount(), 0u);
}

}  // namespace
