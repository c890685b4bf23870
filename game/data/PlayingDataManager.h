#pragma once
// The state of one run of the app: current stage, retry streak, display requests for the coin
// counter and the reset button, and the debug panel's switches. Created on first use, never
// reset. Main thread only; observers are told synchronously inside the setters.
#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "game/core/Define.h"
#include "game/data/AbstractPlayingDataManager.h"

namespace App::Core {

class PlayingDataManager : public ZoLib::AbstractPlayingDataManager<PlayingDataManager> {
public:
    enum class kCoinDrawStatus : int32_t { None = 0, UpdateNoAnimation = 1, UpdateWithAnimation = 2 };

    PlayingDataManager() = default;

    const engine::IReadOnlyReactiveProperty<kCoinDrawStatus>& CoinDrawStatus() const { return _mCoinDrawStatus; }
    const engine::IReadOnlyReactiveProperty<bool>& NeedBtnResetAppear() const { return _needBtnResetAppear; }
    const engine::IReadOnlyReactiveProperty<bool>& NeedBallZoom() const { return _needBallZoom; }

    bool NeedShowFinger() const { return _mNeedShowFinger; }
    bool IsRetry() const { return _mIsRetry; }
    int RetryCount() const { return _mRetryCount; }
    bool WithClear() const { return _mWithClear; }
    Define::kLocation Location() const { return _mLocation; }
    // True once the debug panel has picked a background; until then every stage shows its own.
    bool HasChosenLocation() const { return _mLocationChosen; }
    // Read from the remote settings each time, so a changed threshold applies at the next
    // stage start.
    bool NeedShowSkip() const;

    void SetStage(int stageNo) { _mStageNo = stageNo; }
    void NextStage();
    // Never below stage 1.
    void PrevStage();
    void Retry();
    void CancelRetry();

    // Asks the coin counter to redraw: the request, then at once back to None, so every call
    // notifies twice.
    void RedrawCoinText(bool withAnimation);
    bool GetNeedBtnResetAppear() const { return _needBtnResetAppear.value(); }
    void SetNeedBtnResetAppear(bool flg) { _needBtnResetAppear.set_value(flg); }

    void ToggleNeedShowFinger() { _mNeedShowFinger = !_mNeedShowFinger; }
    // Wood, Paper, WallPaper, Plaid, Cork, Dot, then Wood again.
    void ChangeLocation();
    void ToggleClearMode() { _mWithClear = !_mWithClear; }
    void ToggleNeedBallZoom() { _needBallZoom.set_value(!_needBallZoom.value()); }
    bool GetNeedBallZoom() const { return _needBallZoom.value(); }

private:
    engine::ReactiveProperty<kCoinDrawStatus> _mCoinDrawStatus{kCoinDrawStatus::None};
    engine::ReactiveProperty<bool> _needBtnResetAppear{false};
    engine::ReactiveProperty<bool> _needBallZoom{false};
    bool _mNeedShowFinger = false;
    bool _mIsRetry = false;
    int _mRetryCount = 0;
    bool _mWithClear = false;
    Define::kLocation _mLocation = Define::kLocation::Wood;
    bool _mLocationChosen = false;
};

}  // namespace App::Core
