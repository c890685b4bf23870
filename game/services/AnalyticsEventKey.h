#pragma once
// The names of the analytics events the game sends.
#include <string>

namespace ZoLib {

class AnalyticsEventKey {
public:
    static constexpr const char* LevelStart = "level_start";
    static constexpr const char* LevelComplete = "level_complete";
    static constexpr const char* GameStart = "game_start";
    static constexpr const char* GameEnd = "game_end";
    static constexpr const char* DlVersion = "dl_version";
    static constexpr const char* RemoteSetting = "remote_setting";
    static constexpr const char* WatchInterstitial = "watch_interstitial";
    static constexpr const char* WatchReward = "watch_reward";
    // A rewarded ad paid for a hint (the solution shown as a ghost).
    static constexpr const char* WatchHint = "watch_hint";

    // "level_start_5" for stage 5.
    static std::string LevelStartWithStageIndex(int stageIndex);

private:
    // Reserved for skin purchases; nothing sends it yet.
    static constexpr const char* GetSkin = "get_skin";
};

}  // namespace ZoLib
