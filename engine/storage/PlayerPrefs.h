#pragma once
// The key-value store the game saves its data in: PlayerPrefs::SetInt("Coin", 3), then Save.
// Writes are visible to reads at once; Save makes them durable. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefsStore;

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // The store every call above goes to: the current Runtime's PlayerPrefsModule.
    static PlayerPrefsStore& CurrentStore();
};

}  // namespace engine
