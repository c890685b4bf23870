/*
 * Ties the vibration button to its switch: the subscription made in Start redraws the sprite,
 * while a tap flips the switch and saves the value read back from it.
 */
#include "game/ui/BtnVibeView.h"

#include "engine/core/Log.h"
#include "game/services/VibeHelper.h"
#include "game/ui/SettingsSwitchStore.h"

namespace ZoLib {

void BtnVibeView::Start() {
    const auto* enable = VibeHelper::I()->ObservableEnable();
    if (!enable) {
        engine::Log::Error("BtnVibeView: the vibration switch is not set up yet; the button stays idle");
    } else {
        enable->Subscribe([this](bool value) { Redraw(value); }).AddTo(this);
    }
    BtnToggleView::Start();
}

void BtnVibeView::Click() {
    VibeHelper::Toggle();
    SettingsSwitchStore::SaveVibe(VibeHelper::GetEnable());
}

}  // namespace ZoLib
