#pragma once
// The stage play controller as the game manager sees it: the status it publishes, and the
// steps through which any stage is prepared, started and reset.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/reactive/ReactiveProperty.h"
#include "game/core/kInGameStatus.h"

class IInGameController {
public:
    virtual ~IInGameController() = default;

    // The published status: its current value for each new listener, then every change.
    virtual const engine::IReadOnlyReactiveProperty<kInGameStatus>& ObservableStatus() const = 0;
    // Stage progress; 0 when a controller never sets it.
    virtual const engine::IReadOnlyReactiveProperty<float>& ObservableProgress() const = 0;
    // True when the stage can be reset in place instead of reloaded.
    virtual bool CanReset() const = 0;
    // Coins a clear of this stage earns.
    virtual int EarnCoin() const = 0;
    // Steps that the caller runs across frames (StartCoroutine); they set up stage `stageNo`
    // (negative: the controller's own debug stage) and call `callback` when it is ready.
    virtual engine::Routine Prepare(int stageNo, std::function<void()> callback) = 0;
    virtual void PlayStart() = 0;
    virtual void Reset() = 0;
    virtual void GameOverForce_Debug() = 0;
};
