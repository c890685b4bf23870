/*
 * Exercises the saved player data from both sides: values go in through UserDataHelper and come
 * back through it or as raw PlayerPrefs entries, and raw entries are planted to see how the
 * getters judge them. Tests that care about durability call world.Restart() between write and
 * read, so that the read meets only what reached the disk. Key names and stored numbers are
 * checked as literals too, because they are the format that existing saves already use.
 */
#include "game/data/UserDataHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "game/data/PlayerPrefKeys.h"
#include "tests/game/data/DataTestSupport.h"

namespace App::Core {
namespace {

using engine::PlayerPrefs;

// GoogleTest builds a new fixture object for each test, so every test gets its own DataWorld and
// may assume that no other test's writes are in it.
class UserDataHelperTest : public ::testing::Test {
protected:
    vorro_test::DataWorld world;
};

TEST_F(UserDataHelperTest, FreshInstallReadsEveryDefault) {
    EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
    EXPECT_TRUE(UserDataHelper::IsSound());
    EXPECT_TRUE(UserDataHelper::IsVibe());
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_EQ(UserDataHelper::GetDlVersion(), "1.2.0");
    EXPECT_EQ(UserDataHelper::GetSkinProgress(), 0.0f);
    EXPECT_FALSE(UserDataHelper::AlreadyShownFirstSkin());
    EXPECT_EQ(UserDataHelper::SelectedSkinId(kSkinBody::Player), 0);
    for (int id : {0, 1, 3, 12}) EXPECT_EQ(UserDataHelper::SkinStatus(kSkinBody::Player, id), kSkinStatus::Lock);
    for (int stage : {1, 2, 10, 31}) {
        EXPECT_FALSE(UserDataHelper::IsClear(stage)) << stage;
        EXPECT_TRUE(UserDataHelper::IsFirstPlay(stage)) << stage;
        EXPECT_TRUE(UserDataHelper::IsFirstClear(stage)) << stage;
    }
    EXPECT_EQ(UserDataHelper::GetAnalyticsCount("VorroStage"), 0);
    // The fallback comes from the caller. Asking for the same absent key with true and then false
    // shows that it is passed through, and that the first call did not store its answer.
    EXPECT_TRUE(UserDataHelper::Debug_ToggleValue("debug_clear", true));
    EXPECT_FALSE(UserDataHelper::Debug_ToggleValue("debug_clear", false));
    // Reading wrote nothing.
    EXPECT_FALSE(PlayerPrefs::CurrentStore().HasUnsavedChanges());
    // Complements the check above: a getter that stored its default and saved it at once would
    // leave no unsaved change, but it would leave the key.
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefKeys::FirstLaunch));
}

// A runtime that ends drops every unsaved change, so what the next launch reads was saved by
// the setter itself.
TEST_F(UserDataHelperTest, EverySetterIsDurableWhenItReturns) {
    // One setter with the check that proves its effect. readBack must be false on an empty store,
    // or the case would pass without any write; that is why sound and vibe, which default to on,
    // are written as false.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::function<bool()> readBack;
    };
    const Case cases[] = {
        {"first launch", [] { UserDataHelper::set_IsFirstLaunch(false); }, [] { return !UserDataHelper::IsFirstLaunch(); }},
        {"sound", [] { UserDataHelper::SetIsSound(false); }, [] { return !UserDataHelper::IsSound(); }},
        {"vibe", [] { UserDataHelper::SetIsVibe(false); }, [] { return !UserDataHelper::IsVibe(); }},
        {"clear", [] { UserDataHelper::SetIsClear(4); }, [] { return UserDataHelper::IsClear(4); }},
        {"play", [] { UserDataHelper::AlreadyPlay(4); }, [] { return !UserDataHelper::IsFirstPlay(4); }},
        {"first clear", [] { UserDataHelper::AlreadyClear(4); }, [] { return !UserDataHelper::IsFirstClear(4); }},
        {"coins", [] { UserDataHelper::AddHasCoin(10); }, [] { return UserDataHelper::GetHasCoin() == 10; }},
        {"clear and its coins", [] { UserDataHelper::SetIsClearAndAddHasCoin(4, 10); },
         [] { return UserDataHelper::IsClear(4) && UserDataHelper::GetHasCoin() == 10; }},
        {"dl version", [] { UserDataHelper::SetDlVersion("0.9.0"); }, [] { return UserDataHelper::GetDlVersion() == "0.9.0"; }},
        {"skin progress", [] { bool full; UserDataHelper::AddSkinProgress(40, full); },
         [] { return UserDataHelper::GetSkinProgress() == 0.4f; }},
        {"first skin", [] { UserDataHelper::SetShowFirstSkin(); }, [] { return UserDataHelper::AlreadyShownFirstSkin(); }},
        {"selected skin", [] { UserDataHelper::SetSelectedSkinId(kSkinBody::Player, 5); },
         [] { return UserDataHelper::SelectedSkinId(kSkinBody::Player) == 5; }},
        {"skin status", [] { UserDataHelper::SetSkinStatus(kSkinBody::Player, 5, kSkinStatus::Unlock); },
         [] { return UserDataHelper::SkinStatus(kSkinBody::Player, 5) == kSkinStatus::Unlock; }},
        {"analytics count", [] { UserDataHelper::IncrementAnalyticsCount("VorroStage"); },
         [] { return UserDataHelper::GetAnalyticsCount("VorroStage") == 1; }},
        {"debug switch", [] { UserDataHelper::Debug_SetToggleValue("debug_clear", true); },
         [] { return UserDataHelper::Debug_ToggleValue("debug_clear", false); }},
    };
    for (const auto& c : cases) {
        // The cases share keys. Without the wipe, the 10 coins from "coins" would still be there
        // when "clear and its coins" adds 10, and its readBack would see 20 instead of 10.
        PlayerPrefs::DeleteAll();
        // Commits the wipe itself, so the check for unsaved changes after write() concerns the
        // setter alone.
        PlayerPrefs::Save();
        c.write();
        EXPECT_FALSE(PlayerPrefs::CurrentStore().HasUnsavedChanges()) << c.name;
        world.Restart();
        EXPECT_TRUE(c.readBack()) << c.name;
    }
}

TEST_F(UserDataHelperTest, CoinsNeverGoNegative) {
    UserDataHelper::AddHasCoin(10);
    UserDataHelper::AddHasCoin(10);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 20);
    // 20 - 25 is held at 0 and the shortfall is forgotten, not kept as a debt: after the further
    // -1, adding 3 gives 3.
    UserDataHelper::AddHasCoin(-25);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    UserDataHelper::AddHasCoin(-1);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    UserDataHelper::AddHasCoin(3);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 3);
    // A sum past the 32-bit range holds at the top rather than wrapping negative and so to 0.
    UserDataHelper::AddHasCoin(std::numeric_limits<int>::max());
    // The balance was 3 before this add, so the true sum would be 2147483650, three above the
    // largest 32-bit int.
    EXPECT_EQ(UserDataHelper::GetHasCoin(), std::numeric_limits<int>::max());
}

TEST_F(UserDataHelperTest, SkinProgressFillsAtOneAndRestartsAtZero) {
    // The add is in whole percent while the stored value is a fraction, so 20 means 0.2. The
    // returned value is what the bar shows for this add, capped at 1; storedAfter is where the
    // next add begins. They differ only when the bar fills: 0.9 + 0.2 returns 1.0 but stores 0.0,
    // and the surplus 0.1 is dropped.
    struct Case {
        float stored;
        int add;
        float returned;
        bool full;
        float storedAfter;
    };
    const Case cases[] = {
        {0.9f, 20, 1.0f, true, 0.0f},
        {0.5f, 20, 0.7f, false, 0.7f},
        {0.0f, 100, 1.0f, true, 0.0f},
        {0.0f, 20, 0.2f, false, 0.2f},
        {0.8f, 20, 1.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetFloat(PlayerPrefKeys::SkinProgress, c.stored);
        // Starts as the opposite of the expected answer, so a call that left the out parameter
        // unwritten would fail.
        bool full = !c.full;
        float value = UserDataHelper::AddSkinProgress(c.add, full);
        EXPECT_FLOAT_EQ(value, c.returned) << c.stored << " + " << c.add;
        EXPECT_EQ(full, c.full) << c.stored << " + " << c.add;
        EXPECT_FLOAT_EQ(UserDataHelper::GetSkinProgress(), c.storedAfter) << c.stored << " + " << c.add;
        EXPECT_LT(UserDataHelper::GetSkinProgress(), 1.0f);
    }
    PlayerPrefs::SetFloat(PlayerPrefKeys::SkinProgress, 0.0f);
    bool full = true;
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(20, full), 0.2f);
    // Builds on the 0.2 the previous call stored, which shows that partial progress accumulates.
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(20, full), 0.4f);
    EXPECT_FALSE(full);
}

TEST_F(UserDataHelperTest, StageAndSkinFlagsCountOnlyTheValueOne) {
    // Plants one number under four flag keys directly, bypassing setters that take no value to
    // store.
    auto writeRaw = [](int value) {
        for (const auto& key : {PlayerPrefKeys::IsClear(10), PlayerPrefKeys::AlreadyPlay(10),
                                PlayerPrefKeys::AlreadyClear(10), PlayerPrefKeys::AlreadyShownFirstSkin})
            PlayerPrefs::SetInt(key, value);
    };
    // 2 and -1 would count as set in a plain nonzero test, and 11 merely begins with the digit 1.
    for (int value : {2, 0, -1, 11}) {
        writeRaw(value);
        EXPECT_FALSE(UserDataHelper::IsClear(10)) << value;
        // The two IsFirst getters are the negation of their flag, so anything other than 1 reads
        // as "still the first time".
        EXPECT_TRUE(UserDataHelper::IsFirstPlay(10)) << value;
        EXPECT_TRUE(UserDataHelper::IsFirstClear(10)) << value;
        EXPECT_FALSE(UserDataHelper::AlreadyShownFirstSkin()) << value;
    }
    // A value of another type under the key reads as unset too.
    PlayerPrefs::SetString(PlayerPrefKeys::IsClear(10), "1");
    // Both planted values look like 1, one as text and one as a float, so a getter that converted
    // between types would wrongly take them as set.
    PlayerPrefs::SetFloat(PlayerPrefKeys::AlreadyPlay(10), 1.0f);
    EXPECT_FALSE(UserDataHelper::IsClear(10));
    EXPECT_TRUE(UserDataHelper::IsFirstPlay(10));

    writeRaw(1);
    EXPECT_TRUE(UserDataHelper::IsClear(10));
    EXPECT_FALSE(UserDataHelper::IsFirstPlay(10));
    EXPECT_FALSE(UserDataHelper::IsFirstClear(10));
    EXPECT_TRUE(UserDataHelper::AlreadyShownFirstSkin());
    // Other stages are untouched.
    EXPECT_FALSE(UserDataHelper::IsClear(1));
    // Stages 1 and 100 share leading digits with 10, so a key built or matched loosely would show
    // up here.
    EXPECT_FALSE(UserDataHelper::IsClear(100));

    // Sound is on only while the stored value is 1 (or absent).
    PlayerPrefs::SetInt(PlayerPrefKeys::Sound, 2);
    EXPECT_FALSE(UserDataHelper::IsSound());
    // The skin status is taken unchecked.
    PlayerPrefs::SetInt(PlayerPrefKeys::SkinStatus(kSkinBody::Player, 2), 7);
    // Compared as an int because the getter passes the stored number through; callers have to cope
    // with one that matches no status.
    EXPECT_EQ(static_cast<int>(UserDataHelper::SkinStatus(kSkinBody::Player, 2)), 7);
}

// The expected keys are spelled out instead of taken from PlayerPrefKeys. Renaming a constant
// there would orphan the data of existing players, and this test then fails.
TEST_F(UserDataHelperTest, WritesUseTheStoredKeyFormats) {
    UserDataHelper::SetIsClear(10);
    UserDataHelper::AlreadyPlay(12);
    UserDataHelper::AlreadyClear(7);
    // The status key is "skin_player" with the id appended and no separator, while the bare
    // "skin_player" holds the selected id. The two differ only by that suffix.
    UserDataHelper::SetSkinStatus(kSkinBody::Player, 12, kSkinStatus::CanUnlock);
    UserDataHelper::SetSelectedSkinId(kSkinBody::Player, 12);
    UserDataHelper::AddHasCoin(10);
    UserDataHelper::SetIsSound(false);
    UserDataHelper::SetIsVibe(true);
    UserDataHelper::SetShowFirstSkin();
    UserDataHelper::Debug_SetToggleValue("DebugWithClear", false);
    bool full;
    UserDataHelper::AddSkinProgress(20, full);

    struct Expect {
        const char* key;
        int value;
    };
    for (auto [key, value] : {Expect{"is_clear_10", 1}, Expect{"already_play_12", 1}, Expect{"already_clear_7", 1},
                              Expect{"skin_player12", 1}, Expect{"skin_player", 12}, Expect{"has_coin", 10},
                              Expect{"is_sound", 0}, Expect{"is_vibe", 1}, Expect{"already_shown_first_skin", 1},
                              Expect{"DebugWithClear", 0}}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // -99 is not expected by any row, so a missing or wrongly typed entry cannot pass as a
        // real value; a fallback of 0 would hide that for is_sound.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -99), value) << key;
    }
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("skin_progress", -1.0f), 0.2f);
}

TEST_F(UserDataHelperTest, FirstLaunchIsStoredInvertedAndKeepsTheFirstVersion) {
    ASSERT_TRUE(UserDataHelper::IsFirstLaunch());
    UserDataHelper::set_IsFirstLaunch(false);
    UserDataHelper::SetDlVersion(engine::Application::version());
    // The stored number means "the first launch is over", the reverse of the getter's name.
    EXPECT_EQ(PlayerPrefs::GetInt("first_launch", -1), 1);
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());

    // The app is updated: the download version stays the one of the first launch.
    world.version = "1.3.0";
    world.Restart();
    // Confirms that the running version really changed; otherwise the unchanged download version
    // below would prove nothing.
    EXPECT_EQ(engine::Application::version(), "1.3.0");
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());
    EXPECT_EQ(UserDataHelper::GetDlVersion(), "1.2.0");

    UserDataHelper::set_IsFirstLaunch(true);
    // Going back to true writes a 0 and does not delete the key, since a missing key would give -1
    // here.
    EXPECT_EQ(PlayerPrefs::GetInt("first_launch", -1), 0);
    EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
}

TEST_F(UserDataHelperTest, AnalyticsCountersCountFromOneUnderTheirOwnKey) {
    EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("VorroStage"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c_VorroStage", -1), 1);
    EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("VorroStage"), 2);
    // A second name starts at 1 again, and its space is kept unchanged in the key.
    EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("Other Stage"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c_Other Stage", -1), 1);
    EXPECT_EQ(UserDataHelper::GetAnalyticsCount("VorroStage"), 2);
}

TEST_F(UserDataHelperTest, CorruptStoreIsSetAsideAndTheDefaultsApply) {
    UserDataHelper::AddHasCoin(50);
    UserDataHelper::SetIsClear(1);
    // Ends the runtime before the file is overwritten, so that no running store is still working
    // with it.
    world.runtime.reset();
    auto file = world.dataPath() / "playerprefs.sqlite";
    // Guards the path: if the store lived elsewhere, the garbage would land in an unrelated file.
    ASSERT_TRUE(std::filesystem::exists(file));
    // A SQLite database begins with a fixed header text, so a page of x characters cannot be
    // opened as one.
    vorro_test::WriteFile(file, std::string(4096, 'x'));

    // Has to exist before Restart, so that an error logged while the store opens is captured.
    engine::LogCapture log;
    world.Restart();
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    EXPECT_FALSE(UserDataHelper::IsClear(1));
    EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
    EXPECT_EQ(log.Errors().size(), 1u);

    bool setAside = false;
    // Looks for the prefix only, because the rest of the name is not fixed here; rfind with
    // position 0 can match only at the start.
    for (const auto& entry : std::filesystem::directory_iterator(world.dataPath()))
        if (entry.path().filename().string().rfind("playerprefs.sqlite.corrupt-", 0) == 0) setAside = true;
    EXPECT_TRUE(setAside);

    // The new store works and keeps what is written from now on.
    UserDataHelper::AddHasCoin(10);
    world.Restart();
    // 10 and not 60: the 50 coins from the damaged file do not come back.
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
}

}  // namespace
}  // namespace App::Core
