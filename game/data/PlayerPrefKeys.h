#pragma once
// Every key the game's saved data lives under. The spellings are stored on players' devices:
// never change them.
#include <string>

#include "game/data/kSkinBody.h"

namespace App::Core {

class PlayerPrefKeys {
public:
    static inline const std::string HasCoin = "has_coin";
    static inline const std::string FirstLaunch = "first_launch";
    static inline const std::string DlVersion = "dl_version";
    static inline const std::string SkinProgress = "skin_progress";
    static inline const std::string AlreadyShownFirstSkin = "already_shown_first_skin";
    static inline const std::string Sound = "is_sound";
    static inline const std::string Vibe = "is_vibe";

    // Stage n in plain decimal: IsClear(12) is "is_clear_12".
    static std::string IsClear(int stageNo);
    static std::string AlreadyPlay(int stageNo);
    static std::string AlreadyClear(int stageNo);
    // "skin_" + the body's name in lower case: "skin_player".
    static std::string SelectedSkin(kSkinBody body);
    // The same followed directly by the id: "skin_player3".
    static std::string SkinStatus(kSkinBody body, int skinId);
    // "c_" + the counter's name unchanged.
    static std::string AnalyticsCount(const std::string& name);
};

}  // namespace App::Core
