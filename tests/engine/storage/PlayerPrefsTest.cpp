/*
 * Calls the static preferences interface through three Runtime lifetimes on one folder, each
 * standing for a program run, so data can pass between them only through the saved file. Each
 * scope sets the data path before its first preferences call, which then works on
 * playerprefs.sqlite in that folder.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

TEST(PlayerPrefsTest, FacadeKeepsDataInThePersistentDataFolderAcrossRuns) {
    vorro_test::TempFolder folder;
    {
        Runtime runtime;
        Application::set_persistentDataPath(folder.path().string());
        PlayerPrefs::SetInt("has_coin", 10);
        PlayerPrefs::SetFloat("skin_progress", 0.7f);
        PlayerPrefs::SetString("dl_version", "1.2.0");
        EXPECT_EQ(PlayerPrefs::GetInt("has_coin"), 10);
        PlayerPrefs::Save();
        // Set after the last Save, so the end of this Runtime must discard it; the next run checks
        // that the key is absent.
        PlayerPrefs::SetInt("is_clear_1", 1);
        EXPECT_EQ(PlayerPrefs::CurrentStore().file(), folder.path() / "playerprefs.sqlite");
    }
    {
        Runtime runtime;
        Application::set_persistentDataPath(folder.path().string());
        EXPECT_EQ(PlayerPrefs::GetInt("has_coin"), 10);
        EXPECT_EQ(PlayerPrefs::GetFloat("skin_progress"), 0.7f);
        EXPECT_EQ(PlayerPrefs::GetString("dl_version"), "1.2.0");
        EXPECT_FALSE(PlayerPrefs::HasKey("is_clear_1"));

        PlayerPrefs::DeleteKey("has_coin");
        PlayerPrefs::Save();
        EXPECT_FALSE(PlayerPrefs::HasKey("has_coin"));
        // Clears what is left, including dl_version, which the third run then looks for in vain.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
    {
        Runtime runtime;
        Application::set_persistentDataPath(folder.path().string());
        EXPECT_FALSE(PlayerPrefs::HasKey("dl_version"));
        EXPECT_EQ(PlayerPrefs::GetInt("is_sound", 1), 1);
    }
}

}  // namespace
}  // namespace engine
