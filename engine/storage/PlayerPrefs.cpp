/*
 * Static front for the player-data store: each call looks up the current store and forwards to it,
 * keeping no state here. Reads and writes therefore meet in the same store as long as the current
 * Runtime stays the same.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefsModule.h"
#include "engine/storage/PlayerPrefsStore.h"

namespace engine {

// Looked up anew on every call, so no reference outlives a change of Runtime. The first call also
// opens the store file.
PlayerPrefsStore& PlayerPrefs::CurrentStore() {
    return Runtime::Current().Module<PlayerPrefsModule>().Store();
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    CurrentStore().SetInt(key, value);
}
// No conversion between types: after SetFloat with 3.0 under the same key, this returns
// defaultValue.
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return CurrentStore().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    CurrentStore().SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return CurrentStore().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    CurrentStore().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return CurrentStore().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return CurrentStore().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    CurrentStore().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    CurrentStore().DeleteAll();
}
// Failures are logged by the store; the game assumes success, as the platform store allows.
void PlayerPrefs::Save() {
    CurrentStore().Save();
}

}  // namespace engine
