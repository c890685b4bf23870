/*
 * Ties the sound button to the sound switch. Each value from the subscription redraws the sprite
 * and starts or stops the music, so a tap only has to flip the switch and save it.
 */
#include "game/ui/BtnSoundView.h"

#include "engine/core/Log.h"
#include "game/services/SoundManager.h"
#include "game/ui/SettingsSwitchStore.h"

namespace ZoLib {

void BtnSoundView::Start() {
    SoundManager* sound = SoundManager::I();
    if (!sound || !sound->ObservableEnable()) {
        engine::Log::Error("BtnSoundView: the sound switch is not set up yet; the button stays idle");
    } else {
        sound->ObservableEnable()
            ->Subscribe([this](bool value) {
                Redraw(value);
                if (SoundManager* s = SoundManager::I()) {
                    if (value)
                        s->PlayBgm();
                    else
                        s->StopBgm();
                }
            })
            .AddTo(this);
    }
    BtnToggleView::Start();
}

void BtnSoundView::Click() {
    SoundManager::Toggle();
    // Read back after the flip, so the saved value is the switch's new state.
    SettingsSwitchStore::SaveSound(SoundManager::GetEnable());
}

}  // namespace ZoLib
