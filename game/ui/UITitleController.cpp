/*
 * Switches the title screen between its full and short forms and hands button presses on to
 * delegates; the start, skin and map clicks first check the flag that SetSettingsShown keeps in
 * step with the panel.
 */
#include "game/ui/UITitleController.h"

void UITitleController::Reflect(engine::Reflector& r) {
    r("_mSettingsContainerObject", _mSettingsContainerObject);
    r("_mNeedShowObjectAtTitle", _mNeedShowObjectAtTitle);
    r("_mHouseAd", _mHouseAd);
    r("_mHouseAdPlacer", _mHouseAdPlacer);
}

void UITitleController::Awake() { SetSettingsShown(false); }

void UITitleController::Show(bool isPlaying) {
    for (auto& object : _mNeedShowObjectAtTitle)
        if (object) object->SetActive(!isPlaying);
    entik()->SetActive(true);
    // Ends placing left over from an earlier full form; PlayHouseAd starts it afresh when the full
    // form is shown.
    if (_mHouseAdPlacer) _mHouseAdPlacer->Stop();
    if (!isPlaying) PlayHouseAd();
}

void UITitleController::Hide() { entik()->SetActive(false); }

void UITitleController::OnClickStart() {
    if (_mIsShowSettings) return;
    if (DelegateOnStart) DelegateOnStart();
}

void UITitleController::OnClickSkin() {
    if (_mIsShowSettings) return;
    if (DelegateOnSkin) DelegateOnSkin();
}

void UITitleController::OnClickMap() {
    if (_mIsShowSettings) return;
    if (DelegateOnMap) DelegateOnMap();
}

void UITitleController::OnClickSettings() { SetSettingsShown(true); }

void UITitleController::OnClickSettingsClose() { SetSettingsShown(false); }

void UITitleController::SetSettingsShown(bool shown) {
    _mIsShowSettings = shown;
    if (_mSettingsContainerObject) _mSettingsContainerObject->SetActive(shown);
}

// The house ad is shown only where it leaves the whole stage in sight.
void UITitleController::PlayHouseAd() {
    // The result is not needed: with no spot free the placer hides the ad but keeps checking, so
    // playback starts either way.
    if (_mHouseAdPlacer) _mHouseAdPlacer->Place();
    if (_mHouseAd) _mHouseAd->PlayRandom();
}
