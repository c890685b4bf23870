#pragma once
// The switchboard of the screens over the stage (title, play, clear, game-over, offline notice):
// one operation per moment of the game flow, and which main screen is current.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "game/ui/UIClearController.h"
#include "game/ui/UIGameOverController.h"
#include "game/ui/UIOfflineModal.h"
#include "game/ui/UIPlayController.h"
#include "game/ui/UIStageMapController.h"
#include "game/ui/UITitleController.h"

namespace App::Core {

class OutGameManager : public engine::Component {
    VORRO_COMPONENT_NS(OutGameManager, "App.Core")
public:
    enum class kStatus : int32_t { None = 0, Title = 1, Play = 2, Clear = 3, GameOver = 4 };

    void Reflect(engine::Reflector& r) override;

    UITitleController* TitleController() const { return _mTitleController.get(); }
    UIPlayController* PlayController() const { return _mPlayController.get(); }
    UIClearController* ClearController() const { return _mClearController.get(); }
    UIGameOverController* GameOverController() const { return _mGameOverController.get(); }
    UIOfflineModal* OfflineModal() const { return _mOfflineModal.get(); }
    // The stage map opened from the title; may be unset.
    UIStageMapController* StageMapController() const { return _mStageMapController.get(); }
    kStatus CurrentStatus() const { return _mCurrentStatus; }

    void AllHide();
    void Title(bool isPlaying);
    void SetStageNo(int stageNo);
    void ChangeProgress(float progress);
    void WillPlay();
    void Play(bool needSkip);
    void TouchStart();
    void WillClear();
    void Clear();
    void WillGameOver();
    void GameOver();
    void Skip();
    void Offline();

private:
    engine::Ref<UITitleController> _mTitleController;
    engine::Ref<UIPlayController> _mPlayController;
    engine::Ref<UIClearController> _mClearController;
    engine::Ref<UIGameOverController> _mGameOverController;
    engine::Ref<UIOfflineModal> _mOfflineModal;
    engine::Ref<UIStageMapController> _mStageMapController;
    kStatus _mCurrentStatus = kStatus::None;
};

// Returns a string literal, so there is nothing to free; a value outside the enum gives "?".
const char* ToString(OutGameManager::kStatus status);

}  // namespace App::Core
