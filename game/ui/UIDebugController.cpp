/*
 * Turns presses on the testers' buttons into debug calls on the game manager and the playing data.
 * Each click handler first passes through one shared press counter and goes on only when that
 * press completes the count. Stage moves and forced results go straight to the manager; the
 * location and finger switches change the playing data and then retry the stage, while the clear
 * and zoom switches only redraw the labels. Apart from that, Update copies the active state of one
 * scene object onto another.
 */
#include "game/ui/UIDebugController.h"

#include "engine/core/Application.h"
#include "game/data/PlayingDataManager.h"
#include "game/flow/GameManager.h"

namespace App::Core {

void UIDebugController::Reflect(engine::Reflector& r) {
    r("_mNeedHideInPlayingObject", _mNeedHideInPlayingObject);
    r("_ObserveActiveObject", _ObserveActiveObject);
    r("_clearModeButton", _clearModeButton);
    r("_needBallZoomButton", _needBallZoomButton);
    r("FiringCount", FiringCount);
}

void UIDebugController::Awake() {
    // Outside development builds the early return also skips the label redraw.
    if (!engine::Application::isDevelopmentBuild()) {
        entik()->SetActive(false);
        return;
    }
    RedrawBtnTitle();
}

void UIDebugController::Update() {
    engine::Entik* observed = _ObserveActiveObject.get();
    engine::Entik* target = _mNeedHideInPlayingObject.get();
    if (!observed || !target) return;
    bool active = observed->activeSelf();
    // The comparison limits SetActive to real changes instead of calling it every frame.
    if (target->activeSelf() != active) target->SetActive(active);
}

bool UIDebugController::IsFiring() {
    // With FiringCount 3, three presses leave the counter at 1, 2 and 0, and the third returns
    // true. At 1 or less every press fires and the counter stays at 0.
    int count = _mClickCount + 1;
    _mClickCount = count < FiringCount ? count : 0;
    return count >= FiringCount;
}

GameManager* UIDebugController::FindGameManager() { return engine::Entik::FindObjectOfType<GameManager>(); }

void UIDebugController::OnClickPrev() {
    if (!IsFiring()) return;
    if (auto* m = FindGameManager()) m->PlayPrevStage_Debug();
}

void UIDebugController::OnClickRetry() {
    if (!IsFiring()) return;
    if (auto* m = FindGameManager()) m->Retry_Debug();
}

void UIDebugController::OnClickNext() {
    if (!IsFiring()) return;
    if (auto* m = FindGameManager()) m->PlayNextStage_Debug();
}

void UIDebugController::OnClickClear() {
    if (!IsFiring()) return;
    if (auto* m = FindGameManager()) m->Clear_Debug();
}

void UIDebugController::OnClickGameOver() {
    if (!IsFiring()) return;
    if (auto* m = FindGameManager()) m->GameOver_Debug();
}

void UIDebugController::OnClickChangeLocation() {
    if (!IsFiring()) return;
    // The switch comes before the retry, so the restarted stage can read the new value.
    PlayingDataManager::I()->ChangeLocation();
    if (auto* m = FindGameManager()) m->Retry_Debug();
}

void UIDebugController::OnClickToggleNeedShowFinger() {
    if (!IsFiring()) return;
    PlayingDataManager::I()->ToggleNeedShowFinger();
    if (auto* m = FindGameManager()) m->Retry_Debug();
}

void UIDebugController::OnClickToggleClearMode() {
    if (!IsFiring()) return;
    PlayingDataManager::I()->ToggleClearMode();
    RedrawBtnTitle();
}

void UIDebugController::OnClickToggleNeedBallZoom() {
    if (!IsFiring()) return;
    PlayingDataManager::I()->ToggleNeedBallZoom();
    RedrawBtnTitle();
}

void UIDebugController::RedrawBtnTitle() {
    auto* playing = PlayingDataManager::I();
    // Either label may be unset; the other is still redrawn.
    if (auto* text = _clearModeButton.Text.get())
        text->set_text(std::string(kClearModeLabel) + (playing->WithClear() ? kOn : kOff));
    if (auto* text = _needBallZoomButton.Text.get())
        text->set_text(std::string(kBallZoomLabel) + (playing->GetNeedBallZoom() ? kOn : kOff));
}

}  // namespace App::Core
