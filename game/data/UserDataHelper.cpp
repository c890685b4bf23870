#include "game/data/UserDataHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/PlayerPrefKeys.h"

using engine::PlayerPrefs;

namespace App::Core {
namespace {

bool IsOne(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 1; }

void SaveInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// Summed wide and held at the top of the range: a wrapped 32-bit sum would turn a huge balance
// negative and so into 0.
int CoinsAfter(int has, int add) {
    int64_t sum = static_cast<int64_t>(has) + add;
    sum = std::min<int64_t>(sum, std::numeric_limits<int32_t>::max());
    return sum < 0 ? 0 : static_cast<int>(sum);
}

}  // namespace

bool UserDataHelper::IsFirstLaunch() { return PlayerPrefs::GetInt(PlayerPrefKeys::FirstLaunch, 0) == 0; }
void UserDataHelper::set_IsFirstLaunch(bool value) { SaveInt(PlayerPrefKeys::FirstLaunch, value ? 0 : 1); }

// Sound and vibration start switched on because the default is 1; a stored value other than 1
// reads as off.
bool UserDataHelper::IsSound() { return PlayerPrefs::GetInt(PlayerPrefKeys::Sound, 1) == 1; }
void UserDataHelper::SetIsSound(bool flg) { SaveInt(PlayerPrefKeys::Sound, flg ? 1 : 0); }
bool UserDataHelper::IsVibe() { return PlayerPrefs::GetInt(PlayerPrefKeys::Vibe, 1) == 1; }
void UserDataHelper::SetIsVibe(bool flg) { SaveInt(PlayerPrefKeys::Vibe, flg ? 1 : 0); }

bool UserDataHelper::IsClear(int stageNo) { return IsOne(PlayerPrefKeys::IsClear(stageNo)); }
void UserDataHelper::SetIsClear(int stageNo) { SaveInt(PlayerPrefKeys::IsClear(stageNo), 1); }
bool UserDataHelper::IsFirstPlay(int stageNo) { return !IsOne(PlayerPrefKeys::AlreadyPlay(stageNo)); }
void UserDataHelper::AlreadyPlay(int stageNo) { SaveInt(PlayerPrefKeys::AlreadyPlay(stageNo), 1); }
bool UserDataHelper::IsFirstClear(int stageNo) { return !IsOne(PlayerPrefKeys::AlreadyClear(stageNo)); }
void UserDataHelper::AlreadyClear(int stageNo) { SaveInt(PlayerPrefKeys::AlreadyClear(stageNo), 1); }

int UserDataHelper::GetHasCoin() { return PlayerPrefs::GetInt(PlayerPrefKeys::HasCoin, 0); }

void UserDataHelper::AddHasCoin(int add) { SaveInt(PlayerPrefKeys::HasCoin, CoinsAfter(GetHasCoin(), add)); }

void UserDataHelper::SetIsClearAndAddHasCoin(int stageNo, int add) {
    PlayerPrefs::SetInt(PlayerPrefKeys::IsClear(stageNo), 1);
    PlayerPrefs::SetInt(PlayerPrefKeys::HasCoin, CoinsAfter(GetHasCoin(), add));
    PlayerPrefs::Save();
}

std::string UserDataHelper::GetDlVersion() {
    return PlayerPrefs::GetString(PlayerPrefKeys::DlVersion, engine::Application::version());
}

void UserDataHelper::SetDlVersion(const std::string& version) {
    PlayerPrefs::SetString(PlayerPrefKeys::DlVersion, version);
    PlayerPrefs::Save();
}

float UserDataHelper::GetSkinProgress() { return PlayerPrefs::GetFloat(PlayerPrefKeys::SkinProgress, 0.0f); }

float UserDataHelper::AddSkinProgress(int addPercentage, bool& isFull) {
    // A stored 0.5 plus 25 percent gives 0.75. A stored 0.75 plus 30 percent is cut from 1.05 to
    // 1, so the excess is dropped and not carried into the next round.
    float value = std::min(static_cast<float>(addPercentage) / 100.0f + GetSkinProgress(), 1.0f);
    isFull = value >= 1.0f;
    // The caller still receives 1 for drawing a full bar, although GetSkinProgress already returns
    // 0 from here on.
    PlayerPrefs::SetFloat(PlayerPrefKeys::SkinProgress, isFull ? 0.0f : value);
    PlayerPrefs::Save();
    return value;
}

void UserDataHelper::SetShowFirstSkin() { SaveInt(PlayerPrefKeys::AlreadyShownFirstSkin, 1); }
bool UserDataHelper::AlreadyShownFirstSkin() { return IsOne(PlayerPrefKeys::AlreadyShownFirstSkin); }

int UserDataHelper::SelectedSkinId(kSkinBody skinBody) {
    return PlayerPrefs::GetInt(PlayerPrefKeys::SelectedSkin(skinBody), 0);
}
void UserDataHelper::SetSelectedSkinId(kSkinBody skinBody, int skinId) {
    SaveInt(PlayerPrefKeys::SelectedSkin(skinBody), skinId);
}

kSkinStatus UserDataHelper::SkinStatus(kSkinBody skinBody, int skinId) {
    // An absent key reads as 0, which is Lock, so a skin needs no entry until its state changes.
    return static_cast<kSkinStatus>(PlayerPrefs::GetInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), 0));
}
void UserDataHelper::SetSkinStatus(kSkinBody skinBody, int skinId, kSkinStatus status) {
    SaveInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), static_cast<int>(status));
}

int UserDataHelper::GetAnalyticsCount(const std::string& key) {
    return PlayerPrefs::GetInt(PlayerPrefKeys::AnalyticsCount(key), 0);
}

int UserDataHelper::IncrementAnalyticsCount(const std::string& key) {
    int current = GetAnalyticsCount(key);
    // Incrementing the largest int would overflow, which is undefined for signed values, so the
    // count stays at the maximum.
    int count = current < std::numeric_limits<int32_t>::max() ? current + 1 : current;
    SaveInt(PlayerPrefKeys::AnalyticsCount(key), count);
    return count;
}

bool UserDataHelper::Debug_ToggleValue(const std::string& key, bool def) {
    // The default counts while the key is absent; after that a stored 0 gives false even if def is
    // true.
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key, 0) == 1 : def;
}
void UserDataHelper::Debug_SetToggleValue(const std::string& key, bool flg) { SaveInt(key, flg ? 1 : 0); }

}  // namespace App::Core
