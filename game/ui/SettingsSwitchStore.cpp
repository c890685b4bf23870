/*
 * Moves the two choices between the saved player data and the live switches: the Save calls write
 * one value each, and Restore reads both back. Start runs Restore once.
 */
#include "game/ui/SettingsSwitchStore.h"

#include "engine/core/Log.h"
#include "game/data/UserDataHelper.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"

namespace ZoLib {

using App::Core::UserDataHelper;

void SettingsSwitchStore::SaveSound(bool enable) { UserDataHelper::SetIsSound(enable); }

void SettingsSwitchStore::SaveVibe(bool enable) { UserDataHelper::SetIsVibe(enable); }

void SettingsSwitchStore::Restore() {
    SoundManager* sound = SoundManager::I();
    if (sound && sound->ObservableEnable()) {
        bool on = UserDataHelper::IsSound();
        SoundManager::SetEnable(on);
        // The music may already play (the game starts it on its first frame).
        if (!on) sound->StopBgm();
    }
    if (VibeHelper::I()->ObservableEnable()) VibeHelper::SetEnable(UserDataHelper::IsVibe());
}

void SettingsSwitchStore::Start() {
    SoundManager* sound = SoundManager::I();
    // Only a warning, because Restore checks each switch by itself: a missing sound switch does
    // not stop the vibration choice from being applied.
    if (!sound || !sound->ObservableEnable() || !VibeHelper::I()->ObservableEnable())
        engine::Log::Warning("SettingsSwitchStore: a switch is not set up; its saved choice is not applied");
    Restore();
}

}  // namespace ZoLib
