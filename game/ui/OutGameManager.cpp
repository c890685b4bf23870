/*
 * Translates moments of the game flow into show, hide and update calls on the screen controllers.
 * Title, Play, Clear and GameOver also record the current status, while the Will... calls, Skip
 * and Offline leave it alone. TouchStart is the one operation that reads the status back. Each
 * controller reference is tested before use, so a scene may leave some unset.
 */
#include "game/ui/OutGameManager.h"

namespace App::Core {

void OutGameManager::Reflect(engine::Reflector& r) {
    r("_mTitleController", _mTitleController);
    r("_mPlayController", _mPlayController);
    r("_mClearController", _mClearController);
    r("_mGameOverController", _mGameOverController);
    r("_mOfflineModal", _mOfflineModal);
    r("_mStageMapController", _mStageMapController);
}

// Hides the screens without resetting the status, so CurrentStatus still reports the last main
// screen.
void OutGameManager::AllHide() {
    if (_mTitleController) _mTitleController->Hide();
    if (_mClearController) _mClearController->Hide();
    if (_mPlayController) _mPlayController->Hide();
    if (_mGameOverController) _mGameOverController->Hide();
    if (_mOfflineModal) _mOfflineModal->Hide();
    if (_mStageMapController) _mStageMapController->Hide();
}

// Of the other screens this hides only the play screen; a clear or game-over screen is not touched
// here, but AllHide covers both.
void OutGameManager::Title(bool isPlaying) {
    _mCurrentStatus = kStatus::Title;
    if (_mPlayController) _mPlayController->Hide();
    if (_mTitleController) _mTitleController->Show(isPlaying);
}

// Progress goes back to 0 along with the new number, so the previous stage's value is not carried
// over.
void OutGameManager::SetStageNo(int stageNo) {
    if (!_mPlayController) return;
    _mPlayController->SetStageNo(stageNo);
    _mPlayController->SetProgress(0.0f);
    _mPlayController->HideProgress();
}

void OutGameManager::ChangeProgress(float progress) {
    if (_mPlayController) _mPlayController->SetProgress(progress);
}

void OutGameManager::WillPlay() {
    if (_mTitleController) _mTitleController->Hide();
}

// The status changes even when no play controller is set. Skip is set before Show, so the screen
// appears with the button already in the right state.
void OutGameManager::Play(bool needSkip) {
    _mCurrentStatus = kStatus::Play;
    if (!_mPlayController) return;
    _mPlayController->SetSkipEnable(needSkip);
    _mPlayController->Show();
}

// Withdraws the skip once the player touches the stage. The status test ignores touches made under
// the title, clear or game-over status.
void OutGameManager::TouchStart() {
    if (_mCurrentStatus != kStatus::Play) return;
    if (_mPlayController) _mPlayController->SetSkipEnable(false);
}

void OutGameManager::WillClear() {
    if (_mPlayController) _mPlayController->Hide();
}

// Hides the play screen itself, so it does not rely on WillClear having run first; GameOver does
// the same.
void OutGameManager::Clear() {
    _mCurrentStatus = kStatus::Clear;
    if (_mPlayController) _mPlayController->Hide();
    if (_mClearController) _mClearController->Show();
}

void OutGameManager::WillGameOver() {
    if (_mPlayController) _mPlayController->Hide();
}

void OutGameManager::GameOver() {
    _mCurrentStatus = kStatus::GameOver;
    if (_mPlayController) _mPlayController->Hide();
    if (_mGameOverController) _mGameOverController->Show();
}

void OutGameManager::Skip() {
    if (_mPlayController) _mPlayController->Hide();
}

// The notice is not a main screen: whatever is showing stays, and so does the status.
void OutGameManager::Offline() {
    if (_mOfflineModal) _mOfflineModal->Show();
}

const char* ToString(OutGameManager::kStatus status) {
    switch (status) {
        case OutGameManager::kStatus::None: return "None";
        case OutGameManager::kStatus::Title: return "Title";
        case OutGameManager::kStatus::Play: return "Play";
        case OutGameManager::kStatus::Clear: return "Clear";
        case OutGameManager::kStatus::GameOver: return "GameOver";
    }
    // Reached only by a value cast from outside the enumerators; the switch has no default.
    return "?";
}

}  // namespace App::Core
