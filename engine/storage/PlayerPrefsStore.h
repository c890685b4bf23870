#pragma once
// The player's key-value data in one SQLite file: typed values (32-bit int, float, string),
// changes visible to reads at once and committed together by Save.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PlayerPrefsStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // Opens the store file, creating it and its folder when missing. A file that is not a
    // readable store is renamed to "<file>.corrupt-<local time>" with one error line and the
    // store starts from defaults in a new file. A file this program may read but not write (a
    // read-only folder or file, a full disk) is read, and changes are kept in memory; every
    // Save tries the file again, so they are written as soon as it can take them. When the
    // saved values cannot even be read, the store answers from memory only and never writes
    // over that file.
    explicit PlayerPrefsStore(std::filesystem::path file);
    // Changes not yet saved are dropped, exactly as if the process had been killed.
    ~PlayerPrefsStore();
    PlayerPrefsStore(const PlayerPrefsStore&) = delete;
    PlayerPrefsStore& operator=(const PlayerPrefsStore&) = delete;

    // A read of a missing key, or of a key that holds another type, answers the default.
    void SetInt(std::string_view key, int32_t value);
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last Save in one transaction and flushes it to disk, so
    // a saved value survives a crash or power cut. On failure keeps the changes pending for
    // the next Save and answers false; the first failure of a run logs one error line.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }

    const std::filesystem::path& file() const { return file_; }
    // False while values live in memory only because the store file cannot be written.
    bool isPersistent() const { return db_ != nullptr; }

private:
    struct SqlFailure {
        int code = 0;
        std::string message;
    };
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

    // Opens the file for writing; `load` replaces the values with the file's.
    std::optional<SqlFailure> OpenFile(bool load);
    // Reads the values of a file that cannot be opened for writing.
    std::optional<SqlFailure> ReadOnly();
    static std::optional<SqlFailure> ReadAll(sqlite3* db, std::map<std::string, Value, std::less<>>& out);
    std::optional<SqlFailure> Commit(bool deleteAll, const Changes& changes);
    std::optional<std::filesystem::path> SetAside();
    void CloseFile();
    void Put(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    // Every value as reads see it: the saved state with the pending changes applied.
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last Save; an empty optional deletes the key.
    Changes pending_;
    bool deleteAllPending_ = false;
    // No file is open for writing, but the values are the file's (or there was no file), so
    // Save may open it again and write the changes.
    bool writeLater_ = false;
    // The last Save failed and said so; the next failures stay quiet until one succeeds.
    bool saveFailing_ = false;
};

}  // namespace engine
