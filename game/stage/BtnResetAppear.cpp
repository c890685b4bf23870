/*
 * Throttles a stream of booleans into a button's visibility. The first value applies at once and
 * opens a hold, values that arrive during the hold are dropped, and at its end the current value
 * is read back from the manager.
 */
#include "game/stage/BtnResetAppear.h"

#include "game/data/PlayingDataManager.h"

namespace App::Vorro {

namespace {
constexpr float kHoldSeconds = 1.0f;
}

void BtnResetAppear::Awake() { HideAppearReset(); }

void BtnResetAppear::OnEnable() {
    _disposable.Dispose();
    _disposable = App::Core::PlayingDataManager::I()->NeedBtnResetAppear().Subscribe([this](bool v) { OnValue(v); });
}

void BtnResetAppear::OnDisable() {
    // The wait stops with the component; it must not block the values after re-enabling.
    if (_mWait) StopCoroutine(*_mWait);
    _mWait.reset();
    _disposable.Dispose();
}

void BtnResetAppear::ShowAppearReset() {
    if (_bodyObject) _bodyObject->SetActive(true);
}

void BtnResetAppear::HideAppearReset() {
    if (_bodyObject) _bodyObject->SetActive(false);
}

void BtnResetAppear::OnValue(bool value) {
    if (_mWait) return;
    value ? ShowAppearReset() : HideAppearReset();
    _mWait = StartCoroutine(Hold());
}

engine::Routine BtnResetAppear::Hold() {
    // For example, true at 0.0 s shows the button, false at 0.4 s is dropped, and the read-back at
    // 1.0 s hides it.
    co_await engine::WaitForSeconds{kHoldSeconds};
    _mWait.reset();
    App::Core::PlayingDataManager::I()->GetNeedBtnResetAppear() ? ShowAppearReset() : HideAppearReset();
}

}  // namespace App::Vorro
