/*
 * Checks how the skin catalogue, a JSON array in the resources, is read into SkinData records and
 * joined with the player's saved state. The usual path is to write a catalogue with UseCatalogue,
 * save statuses or a selection through UserDataHelper, and then query SkinDataReader, whose static
 * methods filter, count or pick entries. Two views of a skin's status are kept apart: the one in
 * the record, where a skin without a lock is owned, and the saved one, which the status filters
 * use. Parse and ParseInt are also tested directly on texts and values, and the last test reads
 * the catalogue that ships.
 */
#include "game/data/SkinDataReader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/UserDataHelper.h"
#include "tests/game/data/DataTestSupport.h"

namespace App::Core {
namespace {

// Six entries: one owned from the start (skin 0), locked normal and special skins, numbers
// written both as JSON numbers and as digit strings, and "sort" values out of order.
constexpr const char* kCatalogue = R"([
  {"type_id": 0, "id": 12, "skin_id": 3, "sub_type_id": 0, "analytics_name": "mint", "lock_type_id": 2, "sort": 4, "price": 300},
  {"type_id": 0, "id": 10, "skin_id": 0, "sub_type_id": 0, "analytics_name": "plain", "lock_type_id": 0, "sort": 1, "price": 0},
  {"type_id": "0", "id": "11", "skin_id": "1", "sub_type_id": "0", "analytics_name": 7, "lock_type_id": "1", "sort": "2", "price": "0"},
  {"type_id": 0, "id": 13, "skin_id": 5, "sub_type_id": 1, "analytics_name": "gold", "lock_type_id": 2, "sort": 9, "price": 1500},
  {"type_id": 0, "id": 14, "skin_id": 6, "sub_type_id": 1, "analytics_name": "galaxy", "lock_type_id": 1, "sort": "7", "price": 0},
  {"type_id": 1, "id": 20, "skin_id": 0, "sub_type_id": 0, "analytics_name": "other_body", "lock_type_id": 0, "sort": 3, "price": 0}
])";

class SkinDataReaderTest : public ::testing::Test {
protected:
    // Replaces the catalogue file and restarts the world, in that order, so that later queries
    // read the new text. Tests save their statuses and selections after this call.
    void UseCatalogue(const std::string& text) {
        vorro_test::WriteFile(world.assetPath() / "resources" / "skin_data.json", text);
        world.Restart();
    }
    // Reduces a result to its skin ids in the order returned, so one comparison covers both the
    // filter and the sorting.
    static std::vector<int> SkinIds(const std::vector<SkinData>& list) {
        std::vector<int> ids;
        for (auto& d : list) ids.push_back(d.SkinId);
        return ids;
    }
    vorro_test::DataWorld world;
};

TEST_F(SkinDataReaderTest, EntriesReadInSortOrderWithNumbersOrDigitStrings) {
    UseCatalogue(kCatalogue);
    auto player = SkinDataReader::GetDataWhereSkinType(kSkinBody::Player);
    // The sort values 1, 2, 4, 7 and 9 belong to skins 0, 1, 3, 6 and 5. Skin 3 stands first in
    // the text and skin 6 has its 7 as a string, so neither file order nor unconverted values
    // would give this list.
    EXPECT_EQ(SkinIds(player), (std::vector<int>{0, 1, 3, 6, 5}));
    // Index 1 is the entry with sort "2", whose numbers are digit strings and whose analytics_name
    // is a number; each is converted to the type of its field.
    const SkinData& strings = player[1];
    EXPECT_EQ(strings.Id, 11);
    EXPECT_EQ(strings.AnalyticsName, "7");
    EXPECT_EQ(strings.LockType, kSkinLockType::Reward);
    EXPECT_EQ(strings.Sort, 2);
    EXPECT_EQ(player[4].Price, 1500);
    EXPECT_EQ(player[4].SubType, kSkinSubType::Special);
    // Counts the other body's entry too, which the count below leaves out: 5 + 1.
    EXPECT_EQ(SkinDataReader::CountAll(), 6);
    EXPECT_EQ(SkinDataReader::CountSkinBody(kSkinBody::Player), 5);
}

// Comparing the raw JSON values would put numbers before strings, and 5 would then come ahead of
// "4". Converted first, skin 3 with "4" leads and the other two tie at 5. The order within the tie
// is left open.
TEST_F(SkinDataReaderTest, NumberAndDigitStringCompareEqualWhenSorting) {
    UseCatalogue(R"([
      {"type_id": 0, "id": 1, "skin_id": 1, "sub_type_id": 0, "analytics_name": "a", "lock_type_id": 1, "sort": 5, "price": 0},
      {"type_id": 0, "id": 2, "skin_id": 2, "sub_type_id": 0, "analytics_name": "b", "lock_type_id": 1, "sort": "5", "price": 0},
      {"type_id": 0, "id": 3, "skin_id": 3, "sub_type_id": 0, "analytics_name": "c", "lock_type_id": 1, "sort": "4", "price": 0}
    ])");
    auto list = SkinDataReader::GetDataWhereSkinType(kSkinBody::Player);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].SkinId, 3);
    EXPECT_EQ(list[1].Sort, list[2].Sort);
}

TEST_F(SkinDataReaderTest, RecordStatusVersusSavedStatus) {
    UseCatalogue(kCatalogue);
    // Saves a lock on a skin that is owned from the start, so the record and the saved status
    // disagree and the checks below can tell which one was read.
    UserDataHelper::SetSkinStatus(kSkinBody::Player, 0, kSkinStatus::Lock);
    UserDataHelper::SetSkinStatus(kSkinBody::Player, 3, kSkinStatus::Unlock);
    UserDataHelper::SetSkinStatus(kSkinBody::Player, 1, kSkinStatus::CanUnlock);

    // Owned from the start: Unlock in every record, whatever is saved.
    EXPECT_EQ(SkinDataReader::GetData(kSkinBody::Player, 0)->Status, kSkinStatus::Unlock);
    EXPECT_EQ(SkinDataReader::GetData(kSkinBody::Player, 3)->Status, kSkinStatus::Unlock);
    EXPECT_EQ(SkinDataReader::GetData(kSkinBody::Player, 1)->Status, kSkinStatus::CanUnlock);
    // Nothing is saved for skin 5, which reads as Lock.
    EXPECT_EQ(SkinDataReader::GetData(kSkinBody::Player, 5)->Status, kSkinStatus::Lock);

    // The status filters read the saved status: skin 0 counts as locked there.
    EXPECT_EQ(SkinIds(SkinDataReader::GetDataWhereSkinTypeAndStatus(kSkinBody::Player, kSkinStatus::Lock)),
              (std::vector<int>{0, 6, 5}));
    // Only skin 3 is saved as Unlock. Skin 0 does not count although its record says Unlock, and
    // CanUnlock on skin 1 is a status of its own, found by neither filter.
    EXPECT_EQ(SkinDataReader::CountSkinBodyWhereStatus(kSkinBody::Player, kSkinStatus::Unlock), 1);
    // All bodies: the other body's skin 0 has nothing saved, so it is locked too.
    EXPECT_EQ(SkinDataReader::CountAllWhereStatus(kSkinStatus::Lock), 4);
}

TEST_F(SkinDataReaderTest, SelectedMarksExactlyTheSavedSkin) {
    UseCatalogue(kCatalogue);
    // Nothing saved: the skin with id 0.
    auto selected = SkinDataReader::GetSelectedData(kSkinBody::Player);
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->SkinId, 0);
    EXPECT_TRUE(selected->Selected);

    // Takes a skin id, not an entry id: skin 6 is the entry with id 14, as checked below.
    UserDataHelper::SetSelectedSkinId(kSkinBody::Player, 6);
    std::vector<int> marked;
    for (auto& d : SkinDataReader::GetDataWhereSkinType(kSkinBody::Player))
        if (d.Selected) marked.push_back(d.SkinId);
    EXPECT_EQ(marked, (std::vector<int>{6}));
    EXPECT_EQ(SkinDataReader::GetSelectedData(kSkinBody::Player)->Id, 14);
    // A skin absent from the catalogue gives an empty optional, so callers must test the result
    // before using it.
    EXPECT_FALSE(SkinDataReader::GetData(kSkinBody::Player, 42).has_value());
}

TEST_F(SkinDataReaderTest, TheSubTypeFilterKeepsTheBodyAndTheSortOrder) {
    UseCatalogue(kCatalogue);
    // Collects entry ids where SkinIds collects skin ids. Entry 20 is a normal skin as well, but
    // of the other body, so it must not show up.
    auto ids = [](const std::vector<SkinData>& list) {
        std::vector<int> out;
        for (auto& d : list) out.push_back(d.Id);
        return out;
    };
    EXPECT_EQ(ids(SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody::Player, kSkinSubType::Normal)),
              (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(ids(SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody::Player, kSkinSubType::Special)),
              (std::vector<int>{14, 13}));
}

TEST_F(SkinDataReaderTest, ASkinListedTwiceReadsAsItsFirstEntryInSortOrder) {
    UseCatalogue(R"([
      {"type_id": 0, "id": 31, "skin_id": 4, "sub_type_id": 0, "analytics_name": "later", "lock_type_id": 1, "sort": 8, "price": 0},
      {"type_id": 0, "id": 30, "skin_id": 4, "sub_type_id": 0, "analytics_name": "first", "lock_type_id": 1, "sort": 2, "price": 0},
      {"type_id": 0, "id": 32, "skin_id": 4, "sub_type_id": 0, "analytics_name": "last", "lock_type_id": 1, "sort": 9, "price": 0}
    ])");
    // The entries have sort 8, 2 and 9, so the one with id 30 wins although id 31 comes first in
    // the text.
    auto data = SkinDataReader::GetData(kSkinBody::Player, 4);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->Id, 30);
}

TEST_F(SkinDataReaderTest, NextUnlockPicksUniformlyAmongLockedOfTheSubTypeAndNoneWhenAllAreOwned) {
    UseCatalogue(kCatalogue);
    // A fixed seed makes the 600 draws, and with them the counts below, repeatable.
    engine::Random::InitState(7);
    std::map<int, int> picks;
    for (int i = 0; i < 600; ++i) {
        // Drawing does not unlock anything, so the same two skins are candidates in each round.
        // Skin 0 has no saved status here and would count as locked by that measure; it stays out
        // because its record says Unlock.
        auto next = SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Normal);
        ASSERT_TRUE(next.has_value());
        EXPECT_FALSE(next->Selected);
        ++picks[next->SkinId];
    }
    // Locked normal skins are 1 and 3 (skin 0 is owned from the start).
    ASSERT_EQ(picks.size(), 2u);
    // Two equally likely skins give about 300 picks each, with a standard deviation near 12, so
    // 240 leaves wide room for chance. As the two add up to 600, neither can reach 360 either.
    EXPECT_GT(picks[1], 240);
    EXPECT_GT(picks[3], 240);

    UserDataHelper::SetSkinStatus(kSkinBody::Player, 1, kSkinStatus::Unlock);
    // CanUnlock is no longer Lock, so this skin drops out too and no normal one is left. The
    // special skins 5 and 6 are still locked, which is why the last check finds one.
    UserDataHelper::SetSkinStatus(kSkinBody::Player, 3, kSkinStatus::CanUnlock);
    EXPECT_FALSE(SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Normal).has_value());
    EXPECT_TRUE(SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Special).has_value());
}

TEST_F(SkinDataReaderTest, ImagePathsFollowTheEntryId) {
    UseCatalogue(kCatalogue);
    auto data = SkinDataReader::GetData(kSkinBody::Player, 3);
    ASSERT_TRUE(data.has_value());
    // The number is the entry's id, 12, and not its skin id, 3.
    EXPECT_EQ(data->GetIconPath(), "Skins/ic_skin_12");
    EXPECT_EQ(data->GetProgressImagePath(), "Skins/img_skin_12");
    EXPECT_EQ(data->GetResumeImagePath(), "Skins/resume_skin_12");
}

TEST_F(SkinDataReaderTest, ParseIntTakesNumbersAndDigitStringsOnly) {
    struct Case { nlohmann::json value; std::optional<int> expected; };
    // Strings may carry surrounding spaces and a sign, but no other characters, and need at least
    // one digit. The limits are those of a 32-bit int: 2147483647 passes, while 2147483648 and
    // -2147483649, each one step outside, give no value. Fractions, booleans, null and arrays are
    // not converted.
    const Case cases[] = {
        {5, 5}, {"5", 5}, {" 12 ", 12}, {"-3", -3}, {"+4", 4}, {2147483647, 2147483647},
        {"2147483648", std::nullopt}, {-2147483649LL, std::nullopt}, {5.5, std::nullopt}, {"5a", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {true, std::nullopt}, {nullptr, std::nullopt},
        {nlohmann::json::array({1}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SkinDataReader::ParseInt(c.value), c.expected) << c.value.dump();
}

TEST_F(SkinDataReaderTest, BrokenEntriesAreLeftOutWithALineNamingThemAndTheRestIsRead) {
    // Must exist before Parse runs, since the lines counted below are written during that call.
    engine::LogCapture log;
    auto entries = SkinDataReader::Parse(R"([
      {"type_id": 0, "id": 1, "skin_id": 1, "sub_type_id": 0, "analytics_name": "ok", "lock_type_id": 1, "sort": 1, "price": 0},
      {"type_id": 0, "id": 2, "skin_id": 2, "sub_type_id": 0, "analytics_name": "no_price", "lock_type_id": 1, "sort": 2},
      {"type_id": 0, "id": 3, "skin_id": "three", "sub_type_id": 0, "analytics_name": "bad", "lock_type_id": 1, "sort": 3, "price": 0},
      42
    ])", "skin_data");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["id"], 1);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_NE(log.Lines()[0].find("skin_data[1]: \"price\" is missing"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find("skin_data[2]: \"skin_id\" is not a 32-bit integer"), std::string::npos);
    EXPECT_NE(log.Lines()[2].find("skin_data[3]"), std::string::npos);

    // Here the text as a whole is unusable, being an object, not JSON or empty. That gives no
    // entries and one line in total; each text has its own capture so that lines do not add up.
    for (const char* text : {"{\"id\": 1}", "not json", ""}) {
        engine::LogCapture one;
        EXPECT_TRUE(SkinDataReader::Parse(text, "skin_data").empty());
        EXPECT_EQ(one.Lines().size(), 1u) << text;
    }
}

TEST_F(SkinDataReaderTest, AMissingCatalogueReadsAsEmpty) {
    // UseCatalogue is not called in this test, so the queries find no catalogue: the count is 0,
    // the selection is empty, and at least one line reports it.
    engine::LogCapture log;
    EXPECT_EQ(SkinDataReader::CountAll(), 0);
    EXPECT_FALSE(SkinDataReader::GetSelectedData(kSkinBody::Player).has_value());
    EXPECT_FALSE(log.Lines().empty());
}

// The catalogue that ships: every entry valid, a skin 0 owned from the start, pictures for all.
TEST(ShippedSkinCatalogueTest, EveryEntryReadsAndHasItsPictures) {
    vorro_test::DataWorld world;
    // Comes after the world is built, so the reads below go to the shipped assets. The capture
    // starts later still and holds only what reading the catalogue logs.
    engine::InitAssets(vorro_test::kShippedAssets.string());
    engine::LogCapture log;
    auto list = SkinDataReader::GetDataWhereSkinType(kSkinBody::Player);
    // front() is evaluated only when the check fails, and then there is a line to show; it is not
    // called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_GE(list.size(), 12u);
    std::set<kSkinLockType> locks;
    std::set<kSkinSubType> subTypes;
    for (auto& d : list) {
        locks.insert(d.LockType);
        subTypes.insert(d.SubType);
        for (const std::string& path : {d.GetIconPath(), d.GetProgressImagePath(), d.GetResumeImagePath()})
            EXPECT_TRUE(engine::Resources::Exists(path)) << path;
    }
    // The shipped list has to contain three different lock types and both sub types, so no kind
    // can vanish from it unnoticed.
    EXPECT_EQ(locks.size(), 3u);
    EXPECT_EQ(subTypes.size(), 2u);
    auto first = SkinDataReader::GetData(kSkinBody::Player, 0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->LockType, kSkinLockType::None);
}

}  // namespace
}  // namespace App::Core
