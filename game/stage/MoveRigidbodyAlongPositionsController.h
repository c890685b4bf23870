#pragma once
// Pushes a body along a route with forces: the body stays under physics (it collides, is
// knocked aside and comes back) while a steering force heads it for each point in turn.
// Works on the object's 2D body in a stage, or on its 3D body.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collision2D;
class Rigidbody;
class Rigidbody2D;
}  // namespace engine

namespace App::Core {

class MoveRigidbodyAlongPositionsController : public engine::Component {
    VORRO_COMPONENT_NS(MoveRigidbodyAlongPositionsController, "App.Core")
public:
    using DelegateWithCollision2D = engine::Event<const engine::Collision2D&>;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void SetPositions(const std::vector<engine::Vector3>& points, bool needLoop, bool needInitializeTransform,
                      int startIndex);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // The body's world position.
    engine::Vector3 GetPosition() const;
    // Moves the body there through the physics engine.
    void SetPosition(engine::Vector3 p);
    // The index after the current one (backwards with _ReverseRotation); not stored.
    int NextIndex(bool& overFlow) const;

    bool IsPlaying() const { return _mIsPlaying; }
    int CurrentTargetPositionIndex() const { return _mCurrentTargetPositionIndex; }

    DelegateWithCollision2D DelegateOnHit;

    bool _ReverseRotation = false;
    float _TargetVelocity = 8.0f;

private:
    void FetchBody();
    engine::Vector3 Velocity() const;
    void AddForce(engine::Vector3 force);
    void SetVelocity(engine::Vector3 v);
    void TurnAlong(engine::Vector3 direction, float factor);

    engine::Ref<engine::Rigidbody2D> _mRigidbody2D;
    engine::Ref<engine::Rigidbody> _mRigidbody;
    std::vector<engine::Vector3> _mTargetPositions;
    bool _mIsPlaying = false;
    int _mCurrentTargetPositionIndex = 0;
    bool _mNeedLoop = false;
    // A route written in the stage file: given to SetPositions at Start and played at once.
    std::vector<engine::Vector3> _Positions;
    bool _Loop = false;
    bool _PlayOnStart = false;
    // Play was asked before Start gave it the file's path: it plays once it has the path, so
    // the order of the components on the object does not matter.
    bool _mPlayWhenStarted = false;
    bool _mStarted = false;
};

}  // namespace App::Core
