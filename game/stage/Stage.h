#pragma once
// The in-stage logic of one loaded stage: gives the balls their number and eye targets, turns
// touches into drawn lines that cannot start on or cross a solid object, releases the balls and
// bombs when the first stroke ends, reports clear (two balls merged) and miss (a ball died), and
// raises the reset-button flag once play has come to rest. A refused touch says so (a fading mark
// where the obstacle stopped it, the paused stroke's end pulsing, a soft sound and a light
// haptic tick), and a pencil sound runs while a line grows; neither changes what is accepted.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/DelegateDefine.h"
#include "game/core/Define.h"
#include "game/core/IStageObject.h"
#include "game/data/StageData.h"
#include "game/services/HapTicWithInterval.h"
#include "game/stage/Ball.h"
#include "game/stage/Line.h"
#include "game/stage/StrokePauseMarker.h"

namespace App::Vorro {

class Stage : public engine::Component {
    VORRO_COMPONENT_NS(Stage, "App.Vorro")

public:
    enum class kStatus : int32_t {
        WillPlaying = 0, Playing = 1, CantTouch = 2, WillClear = 3, Clear = 4, WillGameOver = 5, GameOver = 6, Reset = 7,
    };

    App::Core::DelegateDefine::Delegate DelegateOnMiss;
    App::Core::DelegateDefine::Delegate DelegateOnClear;

    void Reflect(engine::Reflector& r) override { r("_container", _container); }
    void Update() override;
    void OnDestroy() override;

    // Called once, after the stage frame was created under Container.
    void Setup(int stageNo, const App::Core::StageData& stageData, engine::Camera* camera);
    void PlayStart() { _status = kStatus::Playing; }
    void Reset() { _status = kStatus::Reset; }

    // Screen position in pixels; true when a line point was accepted. `hitPos` receives the
    // world point that was hit, or zero.
    bool TouchStart(engine::Vector3 touchPos, engine::Vector3& hitPos);
    bool TouchMove(engine::Vector3 touchPos, engine::Vector3& hitPos);
    void TouchEnd(engine::Vector3 touchPos);
    // True when a 2D collider lies at the point (seen along the view axis).
    bool HitTestAnything2D(engine::Vector3 point) const;

    engine::Transform* Container() const { return _container.get(); }
    kStatus status() const { return _status; }
    const std::vector<engine::Ref<Ball>>& balls() const { return _balls; }
    Line* currentLine() const { return _line.get(); }
    // The marker at the end of a paused stroke, while one is paused; else null.
    StrokePauseMarker* pauseMarker() const;
    // The ball number of a stage: stage 1 shows 2, stage 10 1024, stage 11 2 again.
    static App::Core::Define::kBall BallTypeForStage(int stageNo);

private:
    bool DoTouch(engine::Vector3 touchPos, engine::Vector3& hitPos);
    // Feedback for a refusal by an obstacle at `at` (world, drawing surface).
    void ShowRefused(engine::Vector3 at);
    // Where a stroke from `from` towards `to` first meets a collider (near `to` when none is found).
    engine::Vector3 ObstacleEdge(engine::Vector3 from, engine::Vector3 to) const;
    // The point at depth `z` that the camera sees where it sees `at`.
    engine::Vector3 InFrontAt(engine::Vector3 at, float z) const;
    void SetPaused(bool paused);
    void StopDrawSe();
    void OnCombine();
    void OnDead(App::Core::Define::kDead dead);
    void ShakeCamera(float strength);

    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::Camera> _mCamera;
    kStatus _status = kStatus::WillPlaying;
    std::vector<engine::Ref<Ball>> _balls;
    engine::Ref<Line> _line;
    bool _isFirstLine = true;
    bool _isDrawCancel = false;
    engine::Ref<App::Core::HapTicWithInterval> _hapTicInterval;
    engine::Vector3 _orgCameraPosition;
    engine::Tween _shakeTweener;
    float _playElapsedTime = 0.0f;
    std::vector<engine::Ref<IStageObject>> _stageObjects;
    // The world point of the last refusal by an obstacle, for its mark; cleared by each touch.
    std::optional<engine::Vector3> _refusedAt;
    engine::Ref<StrokePauseMarker> _pauseMarker;
    size_t _linePointCount = 0;   // points of the current line at its last accepted touch
    float _drawSeIdle = 0.0f;     // seconds since the current line last grew
    bool _isDrawSe = false;
};

}  // namespace App::Vorro
