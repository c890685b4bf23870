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
    // store starts from defaults in a new file. When no file can be used at all (the folder
    // cannot be written, say) the store still answers reads and writes, in memory only.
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
    // a saved value survives a crash or power cut. On failure logs one error line, keeps the
    // changes pending for the next Save and answers false.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }

    const std::filesystem::path& file() const { return file_; }
    // False while values live in memory only because no store file could be opened.
    bool isPersistent() const { return db_ != nullptr; }

private:
    struct SqlFailure {
        int code = 0;
        std::string message;
    };
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

    std::optional<SqlFailure> OpenFile();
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
};

}  // namespace engine
