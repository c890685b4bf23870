/*
 * Exercises the key-value store against a real SQLite file: values are set, saved and read back
 * through a second store opened on the same path, which shows what reached the file and not just
 * memory. Harder cases damage the file, lock it from another connection, take away write access or
 * kill the writing process. Through all of them the tests hold the store to the same rules:
 * changes become durable only with a successful Save, a failed Save keeps them pending, and each
 * kind of trouble costs one error line. Forked children do the work that needs a kill, another
 * user or a resource limit, and send numbers back to the parent in a fixed order.
 */
#include "engine/storage/PlayerPrefsStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/storage/ChildProcess.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using Value = PlayerPrefsStore::Value;
namespace fs = std::filesystem;

class PlayerPrefsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / "playerprefs.sqlite"; }
    // Each call makes a separate store on the same path. In `store = Open()` the new store is
    // built before the old one is destroyed, so two are open for a moment; reset the pointer first
    // where that matters.
    std::unique_ptr<PlayerPrefsStore> Open() const {
        return std::make_unique<PlayerPrefsStore>(file());
    }

    // Finds the copies made of damaged stores by the start of their names. The -wal and -shm
    // companions of a copy are skipped, so the count is one per damaged store.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(folder_.path())) {
            auto name = entry.path().filename().string();
            if (name.rfind("playerprefs.sqlite.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    vorro_test::TempFolder folder_;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so a store opened afterwards sees all the
// bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads the key back with the getter of the value's own type and a default it cannot hold.
void ExpectHolds(const PlayerPrefsStore& store, const std::string& key, const Value& expected) {
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(store.HasKey(key));
    // The default always differs from the expected value: 12345 normally, 54321 when 12345 is
    // expected. A getter that fell back to its default can therefore not pass; the other types do
    // the same.
    if (auto* i = std::get_if<int32_t>(&expected)) {
        EXPECT_EQ(store.GetInt(key, *i == 12345 ? 54321 : 12345), *i);
    } else if (auto* f = std::get_if<float>(&expected)) {
        // Compared without tolerance: a value such as 0.2f has to come back as the very same
        // float.
        EXPECT_EQ(store.GetFloat(key, *f == 1.5f ? 2.5f : 1.5f), *f);
    } else {
        auto& s = std::get<std::string>(expected);
        EXPECT_EQ(store.GetString(key, s == "default" ? "other" : "default"), s);
    }
}

struct TypedCase {
    std::string key;
    Value value;
};

// Picked for the edges of each type: both int limits, a whole number that must stay a float, empty
// text and an empty key, and keys and values holding quotes, SQL or a nul byte. The strings with a
// nul carry an explicit length, since otherwise they would end at it.
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"has_coin", int32_t{0}},
        {"int_min", int32_t{INT32_MIN}},
        {"int_max", int32_t{INT32_MAX}},
        {"is_clear_12", int32_t{1}},
        {"skin_progress", 0.2f},
        {"float_tiny", 1.0e-30f},
        {"float_huge", -3.4e38f},
        {"float_integral", 3.0f},
        {"dl_version", std::string("1.2.0")},
        {"empty_text", std::string()},
        {"japanese", std::string("ステージ 12")},
        {"sql_in_value", std::string("'); DROP TABLE prefs; --")},
        {"it's a \"key\"; DROP TABLE prefs", int32_t{7}},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"", int32_t{-1}},
    };
    return cases;
}

TEST_F(PlayerPrefsStoreTest, TypedValuesReadBackAtOnceAndAfterReopen) {
    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->isPersistent());
    for (auto& c : TypedCases())
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                // `v` is a reference to const, so the type is decayed first; without that no
                // branch would match int32_t or float, and everything would go to SetString.
                if constexpr (std::is_same_v<T, int32_t>)
                    store->SetInt(c.key, v);
                else if constexpr (std::is_same_v<T, float>)
                    store->SetFloat(c.key, v);
                else
                    store->SetString(c.key, v);
            },
            c.value);
    for (auto& c : TypedCases()) ExpectHolds(*store, c.key, c.value);

    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    // The old store is closed before the new one opens, so the values can come only from the file.
    store.reset();

    store = Open();
    for (auto& c : TypedCases()) ExpectHolds(*store, c.key, c.value);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlayerPrefsStoreTest, MissingKeysAnswerTheDefault) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("has_coin"));
    // Without a default argument the getters answer 0, 0.0f and an empty string.
    EXPECT_EQ(store->GetInt("has_coin"), 0);
    EXPECT_EQ(store->GetInt("is_sound", 1), 1);
    EXPECT_EQ(store->GetFloat("skin_progress"), 0.0f);
    EXPECT_EQ(store->GetFloat("skin_progress", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("dl_version"), "");
    EXPECT_EQ(store->GetString("dl_version", "1.0.0"), "1.0.0");
}

TEST_F(PlayerPrefsStoreTest, ReadWithAnotherTypeAnswersTheDefault) {
    auto store = Open();
    store->SetInt("int_key", 5);
    store->SetFloat("float_key", 0.5f);
    store->SetString("string_key", "5");

    // The first pass reads pending values and the second reads them from the file, so the type has
    // to be stored with the value. No conversion takes place: the text "5" read as an int gives
    // the default, not 5.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before save" : "after reopen");
        EXPECT_EQ(store->GetFloat("int_key", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("int_key", "none"), "none");
        EXPECT_EQ(store->GetInt("float_key", -1), -1);
        EXPECT_EQ(store->GetString("float_key", "none"), "none");
        EXPECT_EQ(store->GetInt("string_key", -1), -1);
        EXPECT_EQ(store->GetFloat("string_key", -1.0f), -1.0f);
        // In the second pass nothing has changed since opening, and a save with nothing to write
        // must still answer true.
        ASSERT_TRUE(store->Save());
        store = Open();
    }

    // Writing another type replaces the value and its type.
    store->SetString("int_key", "now text");
    ASSERT_TRUE(store->Save());
    store = Open();
    EXPECT_EQ(store->GetInt("int_key", -1), -1);
    EXPECT_EQ(store->GetString("int_key"), "now text");
}

TEST_F(PlayerPrefsStoreTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());

    store->DeleteKey("a");
    // Set and deleted between two saves, so this key never was in the file; the delete has to
    // cancel the pending value too.
    store->SetInt("pending_only", 3);
    store->DeleteKey("pending_only");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("pending_only"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    ASSERT_TRUE(store->Save());

    store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("pending_only"));
    EXPECT_EQ(store->GetInt("b"), 2);

    // The clearing is seen by reads at once but is still pending. The key set after it must
    // survive the same save, so the order of the two has to be kept.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 4);
    ASSERT_TRUE(store->Save());

    store = Open();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 4);
}

TEST_F(PlayerPrefsStoreTest, UnsavedChangesAreLostOnReopen) {
    auto store = Open();
    store->SetInt("has_coin", 10);
    store->SetString("dl_version", "1.0.0");
    ASSERT_TRUE(store->Save());

    // Covers the three kinds of pending change: a new value for a saved key, a new key and a
    // delete.
    store->SetInt("has_coin", 20);
    store->SetInt("is_clear_1", 1);
    store->DeleteKey("dl_version");
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("has_coin"), 20);
    EXPECT_EQ(store->GetInt("is_clear_1"), 1);
    store = Open();

    EXPECT_EQ(store->GetInt("has_coin"), 10);
    EXPECT_FALSE(store->HasKey("is_clear_1"));
    EXPECT_EQ(store->GetString("dl_version"), "1.0.0");

    store->DeleteAll();
    store = Open();
    // The first store has been destroyed by now as well, so this read would give 20 if a
    // destructor wrote pending changes.
    EXPECT_EQ(store->GetInt("has_coin"), 10);
}

// A writer that saves a counter and a mirror of it in every transaction, killed at a random
// moment: the store must open cleanly, both keys must agree, and every save the writer saw
// succeed must be there.
TEST_F(PlayerPrefsStoreTest, KilledWriterLeavesTheLastSavedState) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        vorro_test::ChildProcess writer([this](vorro_test::ChildProcess& self) {
            // The store is opened inside the child because an SQLite connection must not be
            // carried across a fork.
            PlayerPrefsStore store(file());
            // Counting goes on from what the round before left in the file, so a round that lost
            // saves is not hidden by starting again at 0.
            int32_t counter = store.GetInt("counter");
            for (;;) {
                ++counter;
                store.SetInt("counter", counter);
                store.SetString("mirror", std::to_string(counter));
                // A third key in the same save, derived from the counter: 257 gives 0.57. The
                // parent repeats the same expression, so an exact comparison works.
                store.SetFloat("progress", static_cast<float>(counter % 100) / 100.0f);
                if (!store.Save()) _exit(2);
                // Reported only after Save has returned true, so each number the parent receives
                // stands for a finished save.
                self.Report(counter);
            }
        });
        ASSERT_TRUE(writer.started());
        // Three saves are known to be done before the random delay starts, so the kill falls in
        // the middle of steady writing.
        ASSERT_TRUE(writer.WaitForReports(3));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.Kill();

        LogCapture log;
        PlayerPrefsStore store(file());
        EXPECT_TRUE(log.Errors().empty());
        int32_t counter = store.GetInt("counter", -1);
        // Were the counter missing, this would compare "-1" with an empty string and fail, so an
        // empty store does not pass as consistent.
        EXPECT_EQ(std::to_string(counter), store.GetString("mirror"));
        EXPECT_EQ(store.GetFloat("progress", -1.0f), static_cast<float>(counter % 100) / 100.0f);
        // The child may have finished one more save than it managed to report.
        EXPECT_GE(counter, writer.lastReport());
        // If the last report was 41, the file may hold 41, or 42 when the kill came between the
        // save and its report. 40 would be a lost save.
        EXPECT_LE(counter, writer.lastReport() + 1);
    }
}

struct CorruptCase {
    std::string name;
    // Returns the bytes the test will put in place of the store. It is given the path because a
    // maker may first build a real store there, as DamagedPages does.
    std::string (*bytes)(const fs::path& file);
};

// The fixed seed gives the same bytes in every run, so a failure can be repeated.
std::string RandomBytes(const fs::path&) {
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// What a cut-short write or a "fixed" disk leaves: SQLite alone would take it for a new store.
std::string Empty(const fs::path&) {
    return "";
}

std::string PlainText(const fs::path&) {
    return "this is not a database\n";
}

// A real store whose pages after the header page have been overwritten.
std::string DamagedPages(const fs::path& file) {
    {
        // The inner block closes the store before the file is read, so SQLite can move its log
        // into the main file first.
        PlayerPrefsStore store(file);
        // The values alone come to 2000 * 40 = 80000 bytes, well past the range overwritten below.
        for (int i = 0; i < 2000; ++i)
            store.SetString("is_clear_" + std::to_string(i), std::string(40, 'x'));
        store.Save();
    }
    std::string bytes = ReadBytes(file);
    // Overwrites bytes 4096 to 24575, five blocks of 4096. The first block stays whole, so the
    // file still begins like an SQLite database and the damage shows only when later pages are
    // looked at.
    for (size_t i = 4096; i < bytes.size() && i < 4096 * 6; ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

class PlayerPrefsStoreCorruptTest : public PlayerPrefsStoreTest,
                                    public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsStoreCorruptTest, IsSetAsideWithOneErrorAndPlayGoesOnFromDefaults) {
    const std::string bad = GetParam().bytes(file());
    // A log left from building the store belongs to the old content and could be applied to the
    // bad bytes. Removing a file that does not exist is no error here.
    fs::remove(fs::path(file()) += "-wal");
    fs::remove(fs::path(file()) += "-shm");
    WriteBytes(file(), bad);

    LogCapture log;
    auto store = Open();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file().string()), std::string::npos) << log.Errors()[0];
    // The message has to fit on one line even when the text from SQLite is part of it.
    EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos) << log.Errors()[0];

    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The copy must match byte for byte: setting a file aside may not repair or change it.
    EXPECT_EQ(ReadBytes(aside[0]), bad);
    EXPECT_NE(log.Errors()[0].find(aside[0].string()), std::string::npos) << log.Errors()[0];

    EXPECT_TRUE(store->isPersistent());
    // DamagedPages did save this key, so here it also shows that nothing is salvaged from a
    // damaged store.
    EXPECT_FALSE(store->HasKey("is_clear_1"));
    EXPECT_EQ(store->GetInt("is_sound", 1), 1);

    store->SetInt("has_coin", 10);
    ASSERT_TRUE(store->Save());
    store = Open();
    EXPECT_EQ(store->GetInt("has_coin"), 10);
    // The capture has run since before the first open, so a second error would mean that the
    // replacement store was itself found damaged.
    EXPECT_EQ(log.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsStoreCorruptTest,
                         ::testing::Values(CorruptCase{"RandomBytes", RandomBytes},
                                           CorruptCase{"PlainText", PlainText},
                                           CorruptCase{"Empty", Empty},
                                           CorruptCase{"DamagedPages", DamagedPages}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerPrefsStoreTest, EachCorruptFileKeepsItsOwnCopy) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file(), "garbage " + std::to_string(i));
        // The unnamed store is destroyed at the end of this statement, so it is closed before the
        // next round overwrites the file.
        Open();
    }
    auto aside = SetAsideFiles();
    // The rounds follow each other at once, so the names of the copies must differ even when made
    // within the same moment.
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (auto& path : aside) contents.push_back(ReadBytes(path));
    // Folder order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
    EXPECT_EQ(log.Errors().size(), 3u);
}

// Another copy of the program holding the write lock: the save fails with one error line,
// nothing is lost, and the next save once the lock is free writes everything.
TEST_F(PlayerPrefsStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    auto store = Open();
    store->SetInt("has_coin", 10);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first write, so
    // the save below meets a locked database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store->SetInt("has_coin", 20);
    // The order is deliberate: set, clear, set. The clearing has to wipe out the pending has_coin
    // and the saved one, yet leave the dl_version that follows it.
    store->DeleteAll();
    store->SetString("dl_version", "1.2.0");
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetString("dl_version"), "1.2.0");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store = Open();
    // The clearing was kept through the failed save along with the new value; had it been dropped,
    // the saved 10 would still be here.
    EXPECT_FALSE(store->HasKey("has_coin"));
    EXPECT_EQ(store->GetString("dl_version"), "1.2.0");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PlayerPrefsStoreTest, UnusableFolderKeepsValuesInMemoryWithOneError) {
    // An ordinary file takes the place of the parent folder, so the folder can neither be created
    // nor opened, whichever user runs the test.
    WriteBytes(folder_.path() / "blocker", "a file where a folder should be");
    LogCapture log;
    PlayerPrefsStore store(folder_.path() / "blocker" / "playerprefs.sqlite");
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(store.isPersistent());

    store.SetInt("has_coin", 3);
    EXPECT_EQ(store.GetInt("has_coin"), 3);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    // The one error came from opening. Saves that fail afterwards answer false without adding a
    // line, so a game that saves often does not flood the log.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A store the program may read but not write: a read-only data folder or file, or a disk with
// no room left. What was saved is read and shown, a save fails with one line and keeps the
// changes, and once the store can be written again the next save writes every one of them.
struct UnwritableCase {
    std::string name;
    fs::perms folder;   // the folder's and the file's modes while unwritable
    fs::perms file;
    bool fullDisk;      // no byte can be added to any file (the file size limit at 0)
    bool logLeftOver;   // the last saves are still in the log beside the file (a killed writer)
    bool whilePlaying = false;  // the disk fills after the store has been opened
};

class PlayerPrefsStoreUnwritableTest : public PlayerPrefsStoreTest,
                                       public ::testing::WithParamInterface<UnwritableCase> {
protected:
    // The file mode goes to everything in the folder, so a -wal or -shm beside the store becomes
    // read-only together with it.
    void SetModes(fs::perms folder, fs::perms file) {
        for (auto& entry : fs::directory_iterator(folder_.path())) fs::permissions(entry.path(), file);
        fs::permissions(folder_.path(), folder);
    }
};

TEST_P(PlayerPrefsStoreUnwritableTest, ShowsTheSavedValuesAndWritesTheChangesOnceItCan) {
    const UnwritableCase& c = GetParam();
    {
        // The store is closed at the end of this block, before any modes change or a second
        // connection opens the file.
        PlayerPrefsStore store(file());
        store.SetInt("has_coin", 30);
        store.SetInt("is_clear_3", 1);
        store.SetString("dl_version", "1.0.0");
        ASSERT_TRUE(store.Save());
    }
    if (c.logLeftOver) {
        // The way a killed program leaves it: the last commit only in the log, with its index.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        // The last connection to close normally moves the log into the main file and deletes it.
        // This setting prevents that, so the update below stays in the log alone.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 31 WHERE key = 'has_coin'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_GT(fs::file_size(fs::path(file()) += "-wal"), 0u);
    }
    // The main file says 30 and the log says 31, so a store that opened the file but ignored the
    // log would be caught by the first report.
    const int coins = c.logLeftOver ? 31 : 30;
    SetModes(c.folder, c.file);

    // Runs in a child because dropping root and lowering the limit would otherwise affect the test
    // process itself. The order of the Report calls is a contract: the parent reads them by index,
    // r[0] to r[8], so a new one in the middle shifts the rest.
    vorro_test::ChildProcess game([&](vorro_test::ChildProcess& self) {
        // Root writes through any mode: the program runs as an ordinary user instead. The size
        // limit holds for root too (and stays the parent's to lift).
        if (!c.fullDisk && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
        auto fill = [] {
            // Writing past the size limit raises SIGXFSZ, which ends the process by default. With
            // the signal ignored the write simply fails, as it would on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit drops to 0; the hard limit is left alone so that the soft one
            // can be raised to it again. The limit concerns regular files, so reports through the
            // pipe still arrive.
            limit.rlim_cur = 0;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
        };
        if (c.fullDisk && !c.whilePlaying) fill();
        LogCapture log;
        PlayerPrefsStore store(file());
        // Here the store has opened normally and the trouble first appears at a save, while the
        // other full-disk cases have to cope with it during opening.
        if (c.whilePlaying) fill();
        self.Report(store.GetInt("has_coin", -1));
        self.Report(store.GetInt("is_clear_3", -1));
        self.Report(store.GetString("dl_version") == "1.0.0");
        store.SetInt("has_coin", 40);
        store.SetInt("is_clear_4", 1);
        self.Report(store.Save());
        self.Report(store.GetInt("has_coin", -1));
        self.Report(static_cast<int64_t>(log.Errors().size()));
        // The parent makes room; every later save tries again.
        for (int i = 0; i < 2000 && !store.Save(); ++i) usleep(10000);
        // The loop above makes up to 2000 tries with 10 ms between them, at least 20 seconds if
        // none succeeds. This report tells whether it ended through a save or by running out of
        // tries.
        self.Report(!store.HasUnsavedChanges());
        // The count is taken after all the retries and must still be 1, so repeated failures add
        // no lines.
        self.Report(static_cast<int64_t>(log.Errors().size()));
        bool mentionsFile = !log.Errors().empty() && log.Errors()[0].find(file().string()) != std::string::npos;
        bool saysUnreadable = !log.Errors().empty() && log.Errors()[0].find("unreadable") != std::string::npos;
        self.Report(mentionsFile && !saysUnreadable);
    });
    ASSERT_TRUE(game.started());
    // The sixth report is sent just before the retry loop, so the child is still alive and trying
    // while the parent checks these values.
    ASSERT_TRUE(game.WaitForReports(6)) << "the game process ended early";
    // A copy of the list as it stands now; it does not grow with later reports and has to be
    // fetched again below.
    auto r = game.reported();
    EXPECT_EQ(r[0], coins) << "saved coins";
    EXPECT_EQ(r[1], 1) << "saved clear";
    EXPECT_EQ(r[2], 1) << "saved version";
    EXPECT_EQ(r[3], 0) << "a save that cannot be written answers false";
    EXPECT_EQ(r[4], 40) << "the change is still read back";
    EXPECT_EQ(r[5], 1) << "one error line";
    // Nothing was set aside as damaged, and the file still holds what was saved.
    EXPECT_TRUE(SetAsideFiles().empty());

    // Room again: the modes back, or the limit lifted.
    if (c.fullDisk) {
        // The current limits of the child are read first, because the hard limit is the highest
        // value the soft one may be raised to.
        rlimit limit{};
        ASSERT_EQ(prlimit(game.pid(), RLIMIT_FSIZE, nullptr, &limit), 0);
        limit.rlim_cur = limit.rlim_max;
        ASSERT_EQ(prlimit(game.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    } else {
        // The child may be running as another user who does not own these files, so write access
        // is given to everyone and not just the owner.
        SetModes(fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    }
    // The count runs from the start of the child, so this waits for three more reports, not nine.
    ASSERT_TRUE(game.WaitForReports(9)) << "the game process ended early";
    r = game.reported();
    EXPECT_EQ(r[6], 1) << "the kept changes were written";
    EXPECT_EQ(r[7], 1) << "no more error lines";
    EXPECT_EQ(r[8], 1) << "the error names the file and does not call it unreadable";
    // Once the child is reaped its connection is gone, so the store opened below has the file to
    // itself.
    game.Kill();

    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Errors().empty());
    // 40 was set while the store could not be written, so it can be here only if the pending
    // change outlived the failed saves.
    EXPECT_EQ(store->GetInt("has_coin"), 40);
    EXPECT_EQ(store->GetInt("is_clear_3"), 1);
    EXPECT_EQ(store->GetInt("is_clear_4"), 1);
    EXPECT_EQ(store->GetString("dl_version"), "1.0.0");
}


constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Folders also need the execute bit: without it the files inside could not be reached at all, and
// the case would test a missing store, not a read-only one. In octal the modes are 0444 for files
// and 0555 for folders.
constexpr auto kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr auto kOpenFolder = fs::perms::all;
constexpr auto kOpenFile = kReadOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// The full-disk cases keep open modes so that the size limit alone stops the writes. The two
// booleans are fullDisk and logLeftOver, and only the last case gives the third, whilePlaying.
INSTANTIATE_TEST_SUITE_P(Stores, PlayerPrefsStoreUnwritableTest,
                         ::testing::Values(UnwritableCase{"ReadOnlyFolderAndFile", kReadOnlyFolder, kReadOnly, false, false},
                                           UnwritableCase{"ReadOnlyFolder", kReadOnlyFolder, kOpenFile, false, false},
                                           UnwritableCase{"ReadOnlyFile", kOpenFolder, kReadOnly, false, false},
                                           UnwritableCase{"ReadOnlyWithTheLogLeft", kReadOnlyFolder, kReadOnly, false, true},
                                           UnwritableCase{"FullDisk", kOpenFolder, kOpenFile, true, false},
                                           UnwritableCase{"FullDiskWithTheLogLeft", kOpenFolder, kOpenFile, true, true},
                                           UnwritableCase{"DiskFullWhilePlaying", kOpenFolder, kOpenFile, true, false, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
