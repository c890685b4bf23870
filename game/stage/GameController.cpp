/*
 * Runs one try at a stage as a chain of published statuses. Prepare builds the stage over several
 * frames, PlayStart opens play, and the stage's clear and miss events close it again. The status
 * is also the shared guard: touches reach the stage only in Playing, and the clear and game-over
 * sequences start only while play is on, so the first of them shuts out the other. Delayed steps
 * finish both sequences, ending in Clear or Retry.
 */
#include "game/stage/GameController.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "game/core/CallAfter.h"
#include "game/core/EntikExtensions.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RequestDataManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"
#include "game/stage/Ball.h"
#include "game/stage/GameServiceLocator.h"
#include "game/stage/LocationChanger.h"

namespace App::Vorro {

using engine::Vector3;

void GameController::Reflect(engine::Reflector& r) {
    AbstractGameController::Reflect(r);
    r("_mUserInputController", _mUserInputController);
    r("_mStageCreator", _mStageCreator);
    r("_mStage", _mStage);
    r("_mFingerTransform", _mFingerTransform);
}

void GameController::Awake() {
    if (auto* input = _mUserInputController.get()) {
        input->OnTouchBegan().Subscribe([this](const auto& t) { TouchStart(t); }).AddTo(this);
        input->OnTouchMoved().Subscribe([this](const auto& t) { TouchMove(t); }).AddTo(this);
        input->OnTouchEnd().Subscribe([this](const auto& t) { TouchEnd(t); }).AddTo(this);
    }
    engine::Application::set_targetFrameRate(60);
    // Comes last because listeners run inside this call; the touch subscriptions are then already
    // in place.
    GameServiceLocator::LocateGameController(this);
}

// A coroutine that gives up a frame after emptying the container and another after creating the
// stage frame; the callback runs only when everything is done. A negative stageNo, such as -1,
// selects the creator's debug stage, or number 1 without a creator.
engine::Routine GameController::Prepare(int stageNo, std::function<void()> callback) {
    // Step 1: the camera, the stage record, an empty container.
    _mCamera = engine::Camera::main();
    // The rest position that each shake starts from.
    if (_mCamera) _mOrgCameraPosition = _mCamera->transform()->position();
    if (stageNo < 0) {
        stageNo = _mStageCreator ? _mStageCreator->DebugStageNo() : 1;
        if (_mStageCreator) _mStageData = _mStageCreator->GetDebugStageData();
    } else if (auto* download = App::Core::RequestDataManager::I()) {
        _mStageData = download->GetRequestData().GetStageData(stageNo);
    }
    if (_mStage && _mStage->Container()) ZoLib::EntikExtensions::RemoveAllChildren(_mStage->Container()->entik());
    co_await engine::NextFrame{};

    // Step 2: backgrounds, then the stage frame.
    for (auto* changer : GetComponentsInChildren<App::Core::LocationChanger>())
        changer->Change(_mStageData.GetLocationType());
    if (_mStageCreator && _mStage) _mStageCreator->CreateStage(_mStageData.StageFrameNo, _mStage->Container());
    co_await engine::NextFrame{};

    // Step 3: the stage itself.
    if (_mStage) {
        _mStage->Setup(stageNo, _mStageData, _mCamera.get());
        // Bound after Setup, so nothing raised during Setup counts as a result.
        _mStage->DelegateOnClear += [this] { OnStageClear(); };
        _mStage->DelegateOnMiss += [this] { OnStageMiss(); };
    }
    if (_mFingerTransform) _mFingerTransform->entik()->SetActive(false);
    if (engine::Application::isDevelopmentBuild()) {
        struct Pose {
            engine::Ref<Ball> ball;
            Vector3 position;
            Vector3 scale;
        };
        // The rest poses are shared with the subscription, which outlives this coroutine. Zoom is
        // worked out from them and not from the current pose, so repeated switching does not add
        // up: a scale of 2 goes to 3 and back to 2.
        auto poses = std::make_shared<std::vector<Pose>>();
        for (Ball* b : GetComponentsInChildren<Ball>())
            poses->push_back({b, b->transform()->position(), b->transform()->localScale()});
        App::Core::PlayingDataManager::I()
            ->NeedBallZoom()
            .Subscribe([poses](bool zoom) {
                for (auto& p : *poses) {
                    if (!p.ball) continue;
                    engine::Transform* t = p.ball->transform();
                    t->set_localScale(zoom ? p.scale * 1.5f : p.scale);
                    t->set_position(zoom ? p.position + Vector3{0, 0.2f, 0} : p.position);
                }
            })
            .AddTo(this);
    }
    if (callback) callback();
}

// A development build with WithClear off goes straight to Retry, skipping the particles, the
// haptics and the wait.
void GameController::OnStageClear() {
    if (!engine::Application::isDevelopmentBuild() || App::Core::PlayingDataManager::I()->WithClear()) {
        WillClear();
    } else {
        Publish(kInGameStatus::Retry);
    }
}

void GameController::OnStageMiss() {
    WillGameOver();
    ShakeCamera(1.0f);  // the status has already left Playing: no shake results
}

// IsPlaying accepts both statuses but touches need Playing, so no touch gets through until the
// stage's own PlayStart has returned.
void GameController::PlayStart() {
    Publish(kInGameStatus::CantTouchPlaying);
    WillPlay();
}

void GameController::WillPlay() {
    if (_mStage) _mStage->PlayStart();
    Publish(kInGameStatus::Playing);
}

void GameController::WillClear() {
    if (IsPlaying()) DoWillClear();
}

void GameController::DoWillClear() {
    Publish(kInGameStatus::WillClear);
    for (auto& particles : _mClearParticleSystems)
        if (particles) particles->Play();
    ZoLib::VibeHelper::Success();
    ZoLib::CallAfter(this, 0.5f, [this] { Clear(); });
}

// Runs half a second after the win; if the status has moved on by then, the late call does
// nothing.
void GameController::Clear() {
    if (status() == kInGameStatus::WillClear) Publish(kInGameStatus::Clear);
}

void GameController::WillGameOver() {
    if (IsPlaying()) DoWillGameOver();
}

void GameController::DoWillGameOver() {
    ZoLib::VibeHelper::Error();
    // The try is lost: a short sound says so before the stage replays.
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(App::Core::Define::kSe::Miss);
    Publish(kInGameStatus::WillGameOver);
    // Scales with the time scale read at this moment: at 2 the delay is 2, or 6 in a development
    // build.
    float delay = engine::Time::timeScale() * (engine::Application::isDevelopmentBuild() ? 3.0f : 1.0f);
    ZoLib::CallAfter(this, delay, [this] { Publish(kInGameStatus::Retry); });
}

void GameController::ShakeCamera(float strong) {
    if (!IsPlaying() || !_mCamera) return;
    // A shake cut short leaves the camera off its place. Without going back to the rest position
    // first, the next shake would start from that offset and the camera would drift.
    _mSeqCamera.Kill(false);
    engine::Transform* t = _mCamera->transform();
    t->set_position(_mOrgCameraPosition);
    _mSeqCamera = engine::DoShakePosition(t, 0.5f, Vector3{strong, 0, strong}, 10, 90.0f, false, true);
}

void GameController::TouchStart(const ZoLib::UserInputController::TouchData& touch) {
    if (touch.OnUGUI || status() != kInGameStatus::Playing || !_mStage) return;
    Vector3 hit;
    // Set only when the stage accepts the touch, so the moves and the end of a refused gesture, or
    // of one begun on the UI, are ignored.
    if (_mStage->TouchStart(touch.Position, hit)) _mIsTouch = true;
}

void GameController::TouchMove(const ZoLib::UserInputController::TouchData& touch) {
    if (!_mIsTouch || status() != kInGameStatus::Playing || !_mStage) return;
    Vector3 hit;
    if (!_mStage->TouchMove(touch.Position, hit)) return;
    if (App::Core::PlayingDataManager::I()->NeedShowFinger() && _mFingerTransform && _mCamera) {
        _mFingerTransform->entik()->SetActive(true);
        // Distance from the camera to the plane z = 0 when it looks straight along z: a camera at
        // z = -10 gives 10, which puts the finger on that plane.
        float depth = -_mCamera->transform()->position().z;
        _mFingerTransform->set_position(_mCamera->ScreenToWorldPoint({touch.Position.x, touch.Position.y, depth}));
    }
}

void GameController::TouchEnd(const ZoLib::UserInputController::TouchData& touch) {
    if (_mFingerTransform) _mFingerTransform->entik()->SetActive(false);
    if (!_mIsTouch) return;
    // Cleared before the status check, so a stroke still held when play stops does not carry over
    // into the next try.
    _mIsTouch = false;
    if (status() == kInGameStatus::Playing && _mStage) _mStage->TouchEnd(touch.Position);
}

}  // namespace App::Vorro
