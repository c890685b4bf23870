#pragma once
// The stage play controller of a Vorro stage scene: registers itself, builds the stage when asked
// to prepare, forwards touches to the stage while play is on, and turns the stage's clear and
// miss into the published status with its delays, clear particles and haptics.
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/UserInputController.h"
#include "game/data/StageData.h"
#include "game/stage/AbstractGameController.h"
#include "game/stage/Stage.h"
#include "game/stage/StageCreator.h"

namespace App::Vorro {

class GameController : public App::Core::AbstractGameController {
    VORRO_COMPONENT_NS(GameController, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    engine::Routine Prepare(int stageNo, std::function<void()> callback) override;
    void PlayStart() override;
    void Reset() override { if (_mStage) _mStage->Reset(); }
    void GameOverForce_Debug() override { WillGameOver(); }

    // Shakes the camera on x and z for 0.5 s, only while play is on.
    void ShakeCamera(float strong);

    Stage* stage() const { return _mStage.get(); }
    const App::Core::StageData& stageData() const { return _mStageData; }

protected:
    virtual void DoWillGameOver();
    virtual void DoWillClear();

private:
    void WillPlay();
    void WillClear();
    void Clear();
    void WillGameOver();
    void OnStageClear();
    void OnStageMiss();
    bool IsPlaying() const {
        return status() == kInGameStatus::Playing || status() == kInGameStatus::CantTouchPlaying;
    }
    void TouchStart(const ZoLib::UserInputController::TouchData& touch);
    void TouchMove(const ZoLib::UserInputController::TouchData& touch);
    void TouchEnd(const ZoLib::UserInputController::TouchData& touch);

    engine::Ref<ZoLib::UserInputController> _mUserInputController;
    engine::Ref<StageCreator> _mStageCreator;
    engine::Ref<Stage> _mStage;
    engine::Ref<engine::Transform> _mFingerTransform;
    App::Core::StageData _mStageData;
    engine::Ref<engine::Camera> _mCamera;
    engine::Tween _mSeqCamera;
    engine::Vector3 _mOrgCameraPosition;
    bool _mIsTouch = false;
};

}  // namespace App::Vorro
