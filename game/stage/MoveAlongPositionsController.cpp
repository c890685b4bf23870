/*
 * Walks an object along a list of points by time: a leg takes its length divided by Speed, and
 * Step places the object at the elapsed share of it. SetPositions stores the path and Reset aims
 * at its first usable point, but nothing moves until Play. Update or FixedUpdate then feeds Step,
 * depending on _UseRigidbody, and distance left over at a point is carried into the next legs.
 * Moves and turns are handed to PartMotion, and DelegateOnReached fires when the path ends.
 */
#include "game/stage/MoveAlongPositionsController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/stage/PartMotion.h"

namespace App::Core {

namespace {
bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool NearlyEqual(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-5f; }
}  // namespace

void MoveAlongPositionsController::Reflect(engine::Reflector& r) {
    r("_UseWorld", _UseWorld);
    r("_UseRigidbody", _UseRigidbody);
    r("Speed", Speed);
    r("NeedForward", NeedForward);
    r("_LoopMode", _LoopMode);
    r("_SmoothForward", _SmoothForward);
    r("_ForwardUpwards", _ForwardUpwards);
    r("_IgnoreY", _IgnoreY);
    r("_ReverseStart", _ReverseStart);
    r("_Positions", _Positions);
    r("_PlayOnStart", _PlayOnStart);
}

void MoveAlongPositionsController::Awake() {
    if (_UseRigidbody) Body3D();
}

// _mStarted is set first so that Play no longer defers to Start. A path in _Positions replaces one
// that code set earlier; if _Positions is empty, that earlier path stays.
void MoveAlongPositionsController::Start() {
    _mStarted = true;
    if (_Positions.empty()) return;
    SetPositions(_Positions);
    if (_PlayOnStart || _mPlayWhenStarted) Play();
}

engine::Rigidbody* MoveAlongPositionsController::Body3D() {
    if (!_mRigidbody) _mRigidbody = GetComponent<engine::Rigidbody>();
    return _mRigidbody.get();
}

void MoveAlongPositionsController::SetPositions(const std::vector<engine::Vector3>& points) {
    std::vector<engine::Vector3> path = points;
    if (_ReverseStart) std::reverse(path.begin(), path.end());
    _mHasLength = false;
    // Comparing with the first point is enough: A, A, B has a length, while A, A, A has none.
    for (size_t i = 1; i < path.size() && !_mHasLength; ++i) _mHasLength = !NearlyEqual(path[i], path[0]);
    if (_LoopMode != kLoopMode::None && !_mHasLength)
        engine::Log::Warning("MoveAlongPositionsController on '" + name() +
                             "': a looping path needs two distinct points; it ends at its last point");
    _mTargetPositions = std::move(path);
    Reset();
}

MoveAlongPositionsController::kLoopMode MoveAlongPositionsController::EffectiveLoopMode() const {
    return _mHasLength ? _LoopMode : kLoopMode::None;
}

// Can end the path at once: an empty path, or one whose points all equal the current position, is
// dropped and DelegateOnReached fires inside the call, so a listener must be attached before
// SetPositions to hear it. Otherwise, from (0, 0, 0) with points (0, 0, 0) and (3, 4, 0) and Speed
// 5, the target index is 1 and the leg takes 1 second.
void MoveAlongPositionsController::Reset() {
    _mCurrentTargetPositionIndex = 0;
    _mFromPosition = GetPosition();
    if (_mTargetPositions) {
        const auto& points = *_mTargetPositions;
        const int count = static_cast<int>(points.size());
        while (_mCurrentTargetPositionIndex < count &&
               engine::Vector3::Distance(points[_mCurrentTargetPositionIndex], _mFromPosition) == 0.0f)
            ++_mCurrentTargetPositionIndex;
        if (_mCurrentTargetPositionIndex < count) {
            _mElapsedMoveTime = 0.0f;
            _mTotalMoveTime = engine::Vector3::Distance(points[_mCurrentTargetPositionIndex], _mFromPosition) / Speed;
            return;
        }
    }
    _mTargetPositions.reset();
    _mCurrentTargetPositionIndex = 0;
    _mIsPlaying = false;
    if (DelegateOnReached) DelegateOnReached();
}

void MoveAlongPositionsController::Play() {
    if (_mTargetPositions) _mIsPlaying = true;
    else if (!_mStarted && !_Positions.empty()) _mPlayWhenStarted = true;
}
void MoveAlongPositionsController::Resume() { Play(); }
// Elapsed time and target index stay, so Play goes on from the middle of the leg. Clearing
// _mPlayWhenStarted also cancels a Play still waiting for Start.
void MoveAlongPositionsController::Stop() {
    _mIsPlaying = false;
    _mPlayWhenStarted = false;
}
void MoveAlongPositionsController::Pause() { Stop(); }
void MoveAlongPositionsController::Restart() {
    Reset();
    Play();
}

engine::Vector3 MoveAlongPositionsController::ReachPoint() const {
    return _mTargetPositions && !_mTargetPositions->empty() ? _mTargetPositions->back() : engine::Vector3::zero();
}

engine::Vector3 MoveAlongPositionsController::GetPosition() const {
    return _UseWorld ? transform()->position() : transform()->localPosition();
}

void MoveAlongPositionsController::SetPosition(engine::Vector3 p) {
    if (!IsFinite(p)) return;
    engine::Transform* t = transform();
    if (_UseWorld) {
        // Only the applied height is held; leg times still count y. The leg (0, 0, 0) to (3, 4, 0)
        // at Speed 5 takes 1 second though the object moves just 3 units.
        if (_IgnoreY) p.y = t->position().y;
        PartMotion::MoveTo(t, p, _UseRigidbody);
        return;
    }
    if (_IgnoreY) p.y = t->localPosition().y;
    // Local points and a body that lives in world space: the parent's pose converts them.
    if (_UseRigidbody && !PartMotion::Body2D(t) && Body3D()) {
        PartMotion::MoveTo(t, t->parent() ? t->parent()->TransformPoint(p) : p, true);
        return;
    }
    PartMotion::MoveToLocal(t, p);
}

void MoveAlongPositionsController::Update() {
    if (!_UseRigidbody) Step(engine::Time::deltaTime());
}

void MoveAlongPositionsController::FixedUpdate() {
    if (_UseRigidbody) Step(engine::Time::deltaTime());
}

void MoveAlongPositionsController::Step(float dt) {
    if (!_mIsPlaying || !_mTargetPositions) return;
    const auto& points = *_mTargetPositions;
    const int count = static_cast<int>(points.size());
    if (_mCurrentTargetPositionIndex < 0 || _mCurrentTargetPositionIndex >= count) {
        _mIsPlaying = false;
        return;
    }
    _mElapsedMoveTime += dt;
    const engine::Vector3 target = points[_mCurrentTargetPositionIndex];
    const float legLength = engine::Vector3::Distance(target, _mFromPosition);
    const float t = _mTotalMoveTime > 0.0f ? _mElapsedMoveTime / _mTotalMoveTime : 1.0f;
    engine::Vector3 p;
    bool stopped = false;
    if (t < 1.0f) {
        p = _mFromPosition + (target - _mFromPosition) * std::clamp(t, 0.0f, 1.0f);
    } else {
        // The distance travelled beyond the reached point (the same as (t - 1) x the leg's
        // length, without dividing by a zero-length leg).
        float rest = std::max(0.0f, _mElapsedMoveTime * Speed - legLength);
        const kLoopMode mode = EffectiveLoopMode();
        // Spends the leftover distance leg by leg. With Speed 5 and a 2 unit leg, 0.5 seconds
        // leaves 0.5 units: a next leg of 0.3 is passed whole, and the object ends 0.2 into the
        // one after. A looping path has two distinct points here, so each round uses up some of
        // rest.
        while (true) {
            const int i = _mCurrentTargetPositionIndex;
            int next;
            if (_mIsDirectionPlus) {
                next = i + 1;
                if (next >= count) {
                    if (mode == kLoopMode::Loop) {
                        next = 0;
                    } else if (mode == kLoopMode::Reverse) {
                        // With three points the targets run 0, 1, 2, 1, 0, 1, so the end point is
                        // not targeted twice in a row.
                        _mIsDirectionPlus = false;
                        next = i - 1;
                    } else {
                        _mIsPlaying = false;
                        stopped = true;
                        p = points[count - 1];
                        break;
                    }
                }
            } else if (i <= 0) {
                _mIsDirectionPlus = true;
                next = 1;
            } else {
                next = i - 1;
            }
            if (next < 0 || next >= count) {  // a one-point path cannot turn back
                _mIsPlaying = false;
                stopped = true;
                p = points[i];
                break;
            }
            _mCurrentTargetPositionIndex = next;
            const float seg = engine::Vector3::Distance(points[next], points[i]);
            if (!std::isfinite(seg)) {  // a point that is not a number: nothing is applied
                p = points[next];
                break;
            }
            // rest is not negative, so seg is above zero where it divides; a zero-length leg is
            // passed over below. The remainder of the leg becomes a new one, timed from zero.
            if (rest < seg) {
                _mFromPosition = points[i] + (points[next] - points[i]) * std::clamp(rest / seg, 0.0f, 1.0f);
                _mElapsedMoveTime = 0.0f;
                _mTotalMoveTime = engine::Vector3::Distance(points[next], _mFromPosition) / Speed;
                p = _mFromPosition;
                break;
            }
            SetPosition(points[next]);
            _mFromPosition = points[next];
            rest -= seg;
        }
    }
    // Comes before SetPosition because the direction is measured from the current position to p
    // and would be lost once the object is there.
    Face(p);
    if (!IsFinite(p)) return;
    SetPosition(p);
    // Comes last, since a listener may set a new path, which replaces the vector that points
    // refers to.
    if (stopped && DelegateOnReached) DelegateOnReached();
}

void MoveAlongPositionsController::Face(engine::Vector3 p) {
    if (!NeedForward || !IsFinite(p)) return;
    const engine::Vector3 d = p - GetPosition();
    if (d.magnitude() < 1e-5f) return;
    const engine::Vector3 worldDirection =
        _UseWorld || !transform()->parent() ? d : transform()->parent()->TransformDirection(d);
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(worldDirection, _ForwardUpwards);
    // _SmoothForward is the share of the remaining turn taken per step: at 1 the object faces its
    // heading at once, at 0 it does not turn.
    const engine::Quaternion turned = engine::Quaternion::Lerp(transform()->rotation(), wanted, _SmoothForward);
    PartMotion::TurnTo(transform(), turned, _UseRigidbody);
}

}  // namespace App::Core
