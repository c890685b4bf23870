#pragma once
// Moves an object at a constant speed along a list of points, leg by leg, stopping at the end,
// going round, or turning back. Stage parts use it on a 2D body (driven each physics step);
// walking characters use it as their motor.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/core/DelegateDefine.h"

namespace engine {
class Rigidbody;
}

namespace App::Core {

class MoveAlongPositionsController : public engine::Component {
    VORRO_COMPONENT_NS(MoveAlongPositionsController, "App.Core")
public:
    enum class kLoopMode : int { None = 0, Loop = 1, Reverse = 2 };

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;
    void Start() override;
    void FixedUpdate() override;

    // Stores the path (reversed when _ReverseStart) and resets onto it; does not start moving.
    void SetPositions(const std::vector<engine::Vector3>& points);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Restart();
    // Back to the first point that is not where the object already is.
    void Reset();
    void SetSpeed(float speed) { Speed = speed; }
    float GetSpeed() const { return Speed; }
    // World or local position, as the points are given.
    engine::Vector3 GetPosition() const;
    void SetPosition(engine::Vector3 p);

    // The last point of the path (zero without one).
    engine::Vector3 ReachPoint() const;
    int CurrentTargetPositionIndex() const { return _mCurrentTargetPositionIndex; }
    bool IsPlaying() const { return _mIsPlaying; }
    bool HasPath() const { return _mTargetPositions.has_value(); }
    // Advances by `dt` as one update would; the hooks call it with the frame or step time.
    void Step(float dt);

    DelegateDefine::Delegate DelegateOnReached;

    bool _UseWorld = true;
    bool _UseRigidbody = false;
    float Speed = 5.0f;
    bool NeedForward = false;
    kLoopMode _LoopMode = kLoopMode::None;
    float _SmoothForward = 0.5f;
    engine::Vector3 _ForwardUpwards{0, 1, 0};
    bool _IgnoreY = false;
    bool _ReverseStart = false;

private:
    void Reached();
    void Face(engine::Vector3 p);
    engine::Rigidbody* Body3D();
    // A looping path needs a length to go round; with fewer than two distinct points it ends
    // like a None path.
    kLoopMode EffectiveLoopMode() const;

    float _mElapsedMoveTime = 0.0f;
    float _mTotalMoveTime = 0.0f;
    std::optional<std::vector<engine::Vector3>> _mTargetPositions;
    engine::Vector3 _mFromPosition;
    bool _mIsPlaying = false;
    int _mCurrentTargetPositionIndex = 0;
    bool _mIsDirectionPlus = true;
    bool _mHasLength = false;
    engine::Ref<engine::Rigidbody> _mRigidbody;
    // A path written in the stage file: given to SetPositions at Start, and played at once
    // with _PlayOnStart.
    std::vector<engine::Vector3> _Positions;
    bool _PlayOnStart = false;
    // Play was asked before Start gave it the file's path: it plays once it has the path, so
    // the order of the components on the object does not matter.
    bool _mPlayWhenStarted = false;
    bool _mStarted = false;
};

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::MoveAlongPositionsController::kLoopMode> {
    static constexpr App::Core::MoveAlongPositionsController::kLoopMode first =
        App::Core::MoveAlongPositionsController::kLoopMode::None;
    static constexpr const char* names[] = {"None", "Loop", "Reverse"};
};
