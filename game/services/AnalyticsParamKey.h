/*
 * Holds the parameter keys as compile-time strings, so that call sites share one spelling and a
 * renamed constant leaves the sent text alone.
 */
#pragma once
// The names of the analytics events' parameters.
namespace ZoLib {

class AnalyticsParamKey {
public:
    static constexpr const char* LevelIndex = "level_index";
    static constexpr const char* TestName = "test_name";
    static constexpr const char* DlVersion = "dl_version";
    static constexpr const char* Version = "version";
    static constexpr const char* GameMode = "game_mode";
    // The sent key is "coin", without the first word of the constant's name.
    static constexpr const char* ResultCoin = "coin";
    static constexpr const char* Skin = "skin";
    static constexpr const char* Times = "times";
    static constexpr const char* Name = "name";
    static constexpr const char* Use = "use";
};

}  // namespace ZoLib
