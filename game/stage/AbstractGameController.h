#pragma once
// The game-independent base of a stage play controller: the published status and progress,
// and, when its stage scene is the only one loaded, playing its own debug stage.
#include <vector>

#include "engine/core/Component.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Define.h"
#include "game/core/IInGameController.h"

namespace App::Core {

class AbstractGameController : public engine::Component, public IInGameController {
public:
    const engine::IReadOnlyReactiveProperty<kInGameStatus>& ObservableStatus() const override { return _mStatus; }
    const engine::IReadOnlyReactiveProperty<float>& ObservableProgress() const override { return _mProgress; }
    bool CanReset() const override { return false; }
    int EarnCoin() const override { return Define::ClearCoin; }

    void Reflect(engine::Reflector& r) override { r("_mClearParticleSystems", _mClearParticleSystems); }
    // First frame: alone in the world, the controller prepares its debug stage and starts it
    // 0.5 s later; otherwise whoever loaded the scene calls Prepare.
    void Start() override;

protected:
    // Sets the published status, writing the change to the trace.
    void Publish(kInGameStatus status);
    kInGameStatus status() const { return _mStatus.value(); }

    std::vector<engine::Ref<engine::ParticleSystem>> _mClearParticleSystems;
    engine::ReactiveProperty<kInGameStatus> _mStatus{kInGameStatus::None};
    engine::ReactiveProperty<float> _mProgress{0.0f};
};

}  // namespace App::Core
