#include "engine/storage/PlayerPrefsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Another copy of the program may hold the write lock for a moment; wait briefly for it
// rather than failing the save at once.
constexpr int kBusyTimeoutMs = 250;

// Failures that say nothing about the file's content: waiting, memory, a full disk, an I/O
// fault, or a file or folder this program may not write. The file is left where it is for
// these; the damage checks are the rest.
bool IsEnvironmentFailure(int code, const std::filesystem::path& file) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        case SQLITE_CANTOPEN: {
            // A folder or other non-file in the store's place is moved aside like a damaged file.
            std::error_code ec;
            return !std::filesystem::exists(file, ec) || std::filesystem::is_regular_file(file, ec);
        }
        default:
            return false;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// SQLite's check reports one problem per line; the log wants one line with the first few.
std::string OneLine(const std::string& text) {
    constexpr size_t kMaxLength = 160;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            line += "; ";
        else
            line += c;
    }
    if (line.size() > kMaxLength) line = line.substr(0, kMaxLength) + "...";
    return line;
}

std::string LocalTimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// SQLite takes a 0-byte file for a new, empty store. This store never leaves one behind (the first
// open writes the header), so an empty file means the saved data was cut away: it is reported and
// set aside like any other unreadable file. A log beside it may still hold the data; SQLite reads that.
bool IsEmptyStore(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size != 0) return false;
    auto log = WithSuffix(file, "-wal");
    auto logSize = std::filesystem::is_regular_file(log, ec) ? std::filesystem::file_size(log, ec) : 0;
    return ec || logSize == 0;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool HasLog(const std::filesystem::path& file) {
    std::error_code ec;
    auto log = WithSuffix(file, "-wal");
    return std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) > 0;
}

// "file:" URI of a path, for the open flags that only a URI can carry.
std::string FileUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri;
}

bool BindValue(sqlite3_stmt* stmt, int index, const PlayerPrefsStore::Value& value) {
    if (auto* i = std::get_if<int32_t>(&value))
        return sqlite3_bind_int(stmt, index, *i) == SQLITE_OK;
    if (auto* f = std::get_if<float>(&value))
        return sqlite3_bind_double(stmt, index, *f) == SQLITE_OK;
    const auto& s = std::get<std::string>(value);
    return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// The stored value as the type it was written with; the column has no declared type, so
// SQLite keeps each value's own storage class.
std::optional<PlayerPrefsStore::Value> ReadValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return PlayerPrefsStore::Value{static_cast<int32_t>(v)};
        }
        case SQLITE_FLOAT:
            return PlayerPrefsStore::Value{static_cast<float>(sqlite3_column_double(stmt, column))};
        case SQLITE_TEXT: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return PlayerPrefsStore::Value{std::string(text, sqlite3_column_bytes(stmt, column))};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

PlayerPrefsStore::PlayerPrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    auto folder = file_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        // Nothing saved can be there: the values start from defaults and are saved once the
        // folder can be made.
        writeLater_ = true;
        Log::Error("PlayerPrefs: cannot create the folder of " + file_.string() +
                   "; values are kept in memory and saved once it can be created");
        return;
    }

    std::optional<SqlFailure> failure;
    if (IsEmptyStore(file_)) failure = SqlFailure{SQLITE_NOTADB, "the file is empty"};
    else failure = OpenFile(true);
    if (!failure) return;
    const std::string reason = failure->message;
    if (!std::filesystem::exists(file_, ec)) {
        writeLater_ = true;
        Log::Error("PlayerPrefs: cannot create " + file_.string() + " (" + reason +
                   "); values are kept in memory and saved once it can be written");
        return;
    }
    if (IsEnvironmentFailure(failure->code, file_)) {
        // A read-only folder or file, or a full disk: what was saved is still shown, and the
        // changes wait in memory for the file to take them.
        if (auto unread = ReadOnly()) {
            Log::Error("PlayerPrefs: cannot open " + file_.string() + " (" + reason + "; reading it: " +
                       unread->message + "); values are kept in memory only");
            return;
        }
        writeLater_ = true;
        Log::Error("PlayerPrefs: cannot write " + file_.string() + " (" + reason +
                   "); the saved values are read, and changes are kept in memory and saved once it can be written");
        return;
    }

    auto aside = SetAside();
    if (!aside) {
        Log::Error("PlayerPrefs: " + file_.string() + " is unreadable (" + reason +
                   ") and cannot be moved aside; values are kept in memory only");
        return;
    }
    if (auto again = OpenFile(true)) {
        writeLater_ = true;
        Log::Error("PlayerPrefs: " + file_.string() + " is unreadable (" + reason + "); moved it to " +
                   aside->string() + " but cannot create a new store (" + again->message +
                   "); values are kept in memory and saved once it can be written");
        return;
    }
    Log::Error("PlayerPrefs: " + file_.string() + " is unreadable (" + reason + "); moved it to " +
               aside->string() + " and started from defaults");
}

PlayerPrefsStore::~PlayerPrefsStore() {
    CloseFile();
}

void PlayerPrefsStore::CloseFile() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<PlayerPrefsStore::SqlFailure> PlayerPrefsStore::ReadAll(
    sqlite3* db, std::map<std::string, Value, std::less<>>& out) {
    Statement select(db, "SELECT key, value FROM prefs");
    if (!select.prepared()) return SqlFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!key) continue;
        // Values this store never writes (blobs, nulls, 64-bit integers) read as absent.
        if (auto value = ReadValue(select.get(), 1))
            out.insert_or_assign(std::string(key, sqlite3_column_bytes(select.get(), 0)), std::move(*value));
    }
    if (rc != SQLITE_DONE) return SqlFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    return std::nullopt;
}

std::optional<PlayerPrefsStore::SqlFailure> PlayerPrefsStore::OpenFile(bool load) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        SqlFailure failure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return failure;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    auto fail = [db](std::optional<std::string> message = std::nullopt,
                     int code = 0) -> std::optional<SqlFailure> {
        SqlFailure failure{code ? code : sqlite3_extended_errcode(db),
                           message ? *message : sqlite3_errmsg(db)};
        sqlite3_close_v2(db);
        return failure;
    };
    // SQLite falls back to reading a file it may not write; such a connection could never save.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only", SQLITE_READONLY);

    // WAL: a commit only appends to the log, so a process killed in the middle of one leaves
    // the previous commit readable. FULL: the log is flushed to disk before Save returns, so
    // a saved value also survives a power cut (NORMAL could lose the last commits there).
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();

    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.prepared()) return fail();
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail();
        auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string answer = verdict ? verdict : "";
        if (answer != "ok") return fail("quick_check: " + OneLine(answer), SQLITE_CORRUPT);
    }

    if (sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();

    std::map<std::string, Value, std::less<>> loaded;
    if (load) {
        if (auto failure = ReadAll(db, loaded)) return fail(failure->message, failure->code);
    }

    db_ = db;
    if (load) values_ = std::move(loaded);
    return std::nullopt;
}

std::optional<PlayerPrefsStore::SqlFailure> PlayerPrefsStore::ReadOnly() {
    auto read = [this](const std::string& name, int flags) -> std::optional<SqlFailure> {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        std::optional<SqlFailure> failure;
        std::map<std::string, Value, std::less<>> loaded;
        if (rc != SQLITE_OK) {
            failure = SqlFailure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        } else {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            failure = ReadAll(db, loaded);
        }
        sqlite3_close_v2(db);
        if (!failure) values_ = std::move(loaded);
        return failure;
    };
    auto failure = read(file_.string(), SQLITE_OPEN_READONLY);
    // The log's index cannot be written or grown (a read-only folder, a full disk): SQLite can
    // still read the log through an index of its own in memory.
    if (failure)
        failure = read(FileUri(file_) + "?readonly_shm=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // No index file at all and none can be made. With no log left beside the file, the file
    // alone holds every saved value: read it as unchanging. A log that is there may hold the
    // last saves, so the file alone is not enough.
    if (failure && !HasLog(file_))
        failure = read(FileUri(file_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return failure;
}

std::optional<std::filesystem::path> PlayerPrefsStore::SetAside() {
    const std::string stamp = LocalTimeStamp();
    auto target = WithSuffix(file_, ".corrupt-" + stamp);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = WithSuffix(file_, ".corrupt-" + stamp + "-" + std::to_string(n));

    std::filesystem::rename(file_, target, ec);
    if (ec) return std::nullopt;
    // The log belongs to the old file: left in place, SQLite would replay it into the new one.
    for (const char* sidecar : {"-wal", "-shm"}) {
        auto from = WithSuffix(file_, sidecar);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(target, sidecar), ec);
        if (ec) std::filesystem::remove(from, ec);
    }
    return target;
}

void PlayerPrefsStore::Put(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

template <class T>
const T* PlayerPrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void PlayerPrefsStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

int32_t PlayerPrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

float PlayerPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::string PlayerPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PlayerPrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PlayerPrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PlayerPrefsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

bool PlayerPrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!db_) {
        // Without a file the open has already said why; a retry that fails again stays quiet.
        if (!writeLater_ || OpenFile(false)) return false;
    }

    auto failure = Commit(deleteAllPending_, pending_);
    if (!failure) {
        pending_.clear();
        deleteAllPending_ = false;
        if (writeLater_ || saveFailing_)
            Log::Info("PlayerPrefs: " + file_.string() + " can be written again; the kept changes are saved");
        writeLater_ = false;
        saveFailing_ = false;
        return true;
    }
    // A file damaged under a running game is set aside by the next launch's check; until then
    // the values live on in memory and later saves try again. One line per run of failures.
    if (!saveFailing_)
        Log::Error("PlayerPrefs: saving " + file_.string() + " failed (" + failure->message +
                   "); the changes are kept in memory and saved again with the next save");
    saveFailing_ = true;
    // A file that became read-only keeps refusing this connection; a new one sees it writable again.
    if ((failure->code & 0xff) == SQLITE_READONLY) {
        CloseFile();
        writeLater_ = true;
    }
    return false;
}

std::optional<PlayerPrefsStore::SqlFailure> PlayerPrefsStore::Commit(bool deleteAll,
                                                                     const Changes& changes) {
    auto failure = [this]() {
        return SqlFailure{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    };
    // IMMEDIATE takes the write lock up front, so a busy store fails here and not half-way.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure();

    auto write = [&]() -> std::optional<SqlFailure> {
        if (deleteAll &&
            sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure();
        Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.prepared() || !erase.prepared()) return failure();
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* stmt = value ? upsert.get() : erase.get();
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            bool bound = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()),
                                           SQLITE_TRANSIENT) == SQLITE_OK &&
                         (!value || BindValue(stmt, 2, *value));
            if (!bound || sqlite3_step(stmt) != SQLITE_DONE) return failure();
        }
        return std::nullopt;
    };

    auto written = write();
    if (!written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return std::nullopt;
    if (!written) written = failure();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return written;
}

}  // namespace engine
