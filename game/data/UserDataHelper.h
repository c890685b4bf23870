#pragma once
// The only code that reads or writes the game's saved data. Every setter saves at once, so a
// value written is durable as soon as the call returns. Main thread only.
#include <string>

#include "game/data/kSkinBody.h"
#include "game/data/kSkinStatus.h"

namespace App::Core {

class UserDataHelper {
public:
    // Stored inverted: true while "first_launch" is 0 or absent.
    static bool IsFirstLaunch();
    static void set_IsFirstLaunch(bool value);

    static bool IsSound();
    static void SetIsSound(bool flg);
    static bool IsVibe();
    static void SetIsVibe(bool flg);

    // Stage flags count only the exact stored value 1 as set.
    static bool IsClear(int stageNo);
    static void SetIsClear(int stageNo);
    static bool IsFirstPlay(int stageNo);
    static void AlreadyPlay(int stageNo);
    static bool IsFirstClear(int stageNo);
    static void AlreadyClear(int stageNo);
    // A clear and the coins it pays, saved in one commit: an app ended between the two writes
    // would otherwise keep the stage cleared and never pay for it.
    static void SetIsClearAndAddHasCoin(int stageNo, int add);

    static int GetHasCoin();
    // Never leaves a negative balance.
    static void AddHasCoin(int add);

    // The version of the first launch; the running version until one is recorded.
    static std::string GetDlVersion();
    static void SetDlVersion(const std::string& version);

    // A fraction in [0, 1).
    static float GetSkinProgress();
    // Returns the new progress, at most 1; a call that fills the bar returns exactly 1 and
    // sets isFull, and the stored progress restarts at 0.
    static float AddSkinProgress(int addPercentage, bool& isFull);
    static void SetShowFirstSkin();
    static bool AlreadyShownFirstSkin();

    static int SelectedSkinId(kSkinBody skinBody);
    static void SetSelectedSkinId(kSkinBody skinBody, int skinId);
    // The stored number as a status, unchecked.
    static kSkinStatus SkinStatus(kSkinBody skinBody, int skinId);
    static void SetSkinStatus(kSkinBody skinBody, int skinId, kSkinStatus status);

    static int GetAnalyticsCount(const std::string& key);
    static int IncrementAnalyticsCount(const std::string& key);

    // Debug switches live under their own key, used unchanged.
    static bool Debug_ToggleValue(const std::string& key, bool def);
    static void Debug_SetToggleValue(const std::string& key, bool flg);
};

}  // namespace App::Core
