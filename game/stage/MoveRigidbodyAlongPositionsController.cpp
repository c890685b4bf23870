/*
 * Steers a physics body along a route with forces instead of placing it on the path. SetPositions
 * looks up the body, flattens the route to the object's depth and picks the first target; Play
 * only raises a flag. FixedUpdate then skips targets already within reach, pushes the velocity
 * toward _TargetVelocity in the direction of the current target, and turns the body that way. An
 * open route ends by setting a drag and letting the body coast, while Stop zeroes the velocity at
 * once.
 */
#include "game/stage/MoveRigidbodyAlongPositionsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"

namespace App::Core {

namespace {
// A point counts as reached within this distance, so the body may cut corners, and steering on an
// open route ends up to 1 unit before its last point.
constexpr float kReachDistance = 1.0f;
constexpr float kSteering = 10.0f;
constexpr float kEndDrag = 5.0f;
constexpr float kTurnFactor = 0.8f;

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}); }
}  // namespace

void MoveRigidbodyAlongPositionsController::Reflect(engine::Reflector& r) {
    r("_ReverseRotation", _ReverseRotation);
    r("_TargetVelocity", _TargetVelocity);
    r("_Positions", _Positions);
    r("_Loop", _Loop);
    r("_PlayOnStart", _PlayOnStart);
}

void MoveRigidbodyAlongPositionsController::Start() {
    _mStarted = true;
    if (_Positions.empty()) return;
    SetPositions(_Positions, _Loop, false, 0);
    if (_PlayOnStart || _mPlayWhenStarted) Play();
}

// A 3D body is looked for only when there is no 2D one, so SetVelocity and AddForce, which test
// both, normally act on one. Until SetPositions has run this, Stop finds no body and changes no
// velocity.
void MoveRigidbodyAlongPositionsController::FetchBody() {
    if (!_mRigidbody2D) _mRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (!_mRigidbody2D && !_mRigidbody) _mRigidbody = GetComponent<engine::Rigidbody>();
}

void MoveRigidbodyAlongPositionsController::SetPositions(const std::vector<engine::Vector3>& points, bool needLoop,
                                                         bool needInitializeTransform, int startIndex) {
    _mNeedLoop = needLoop;
    FetchBody();
    if (!_mRigidbody2D && !_mRigidbody)
        engine::Log::Warning("MoveRigidbodyAlongPositionsController on '" + name() + "': no rigid body to push");
    // Read before the transform is moved below, so the route lies at the depth the object had
    // before the call.
    const float z = transform()->position().z;
    _mTargetPositions = points;
    for (auto& p : _mTargetPositions) p.z = z;
    if (startIndex < 0 || startIndex >= static_cast<int>(points.size())) {
        if (!points.empty())
            engine::Log::Warning("MoveRigidbodyAlongPositionsController on '" + name() + "': start index " +
                                 std::to_string(startIndex) + " is not on the route; starting at 0");
        startIndex = 0;
    }
    _mCurrentTargetPositionIndex = startIndex;
    engine::Log::Info("MoveRigidbodyAlongPositionsController start index " + std::to_string(startIndex));
    if (needInitializeTransform && !points.empty()) {
        const engine::Vector3 start = points[startIndex];
        transform()->set_position(start);
        if (_mRigidbody2D) _mRigidbody2D->set_position({start.x, start.y});
        if (_mRigidbody) _mRigidbody->set_position(start);
        bool overFlow = false;
        // Needs the route and the current index stored above. The overflow is ignored: going
        // forward from the last point, the body faces the first even on an open route.
        const int next = NextIndex(overFlow);
        const engine::Vector3 d = (points[next] - start).normalized();
        TurnAlong(d, 1.0f);
    }
}

// With 4 points, 3 is followed by 0 and, in reverse, 0 by 3, both with overFlow set. FixedUpdate
// takes that as the end of an open route, so a reversed one ends at point 0.
int MoveRigidbodyAlongPositionsController::NextIndex(bool& overFlow) const {
    const int count = static_cast<int>(_mTargetPositions.size());
    overFlow = false;
    if (count == 0) return 0;
    if (_ReverseRotation) {
        int i = _mCurrentTargetPositionIndex - 1;
        if (i < 0) {
            overFlow = true;
            i = count - 1;
        }
        return i;
    }
    int i = _mCurrentTargetPositionIndex + 1;
    if (i >= count) {
        overFlow = true;
        i = 0;
    }
    return i;
}

void MoveRigidbodyAlongPositionsController::Play() {
    if (!_mTargetPositions.empty()) _mIsPlaying = true;
    else if (!_mStarted && !_Positions.empty()) _mPlayWhenStarted = true;
}
void MoveRigidbodyAlongPositionsController::Resume() { Play(); }
// The target index stays, so a later Play heads for the same point again.
void MoveRigidbodyAlongPositionsController::Stop() {
    SetVelocity(engine::Vector3::zero());
    _mIsPlaying = false;
    _mPlayWhenStarted = false;
}
void MoveRigidbodyAlongPositionsController::Pause() { Stop(); }

engine::Vector3 MoveRigidbodyAlongPositionsController::GetPosition() const {
    if (_mRigidbody2D) {
        const engine::Vector2 p = _mRigidbody2D->position();
        return {p.x, p.y, transform()->position().z};
    }
    if (_mRigidbody) return _mRigidbody->position();
    return transform()->position();
}

void MoveRigidbodyAlongPositionsController::SetPosition(engine::Vector3 p) {
    if (_mRigidbody2D)
        _mRigidbody2D->MovePosition({p.x, p.y});
    else if (_mRigidbody)
        _mRigidbody->MovePosition(p);
    else
        transform()->set_position(p);
}

// A 2D body reports no z velocity, so the z term of the steering force is zero for it.
engine::Vector3 MoveRigidbodyAlongPositionsController::Velocity() const {
    if (_mRigidbody2D) {
        const engine::Vector2 v = _mRigidbody2D->velocity();
        return {v.x, v.y, 0.0f};
    }
    return _mRigidbody ? _mRigidbody->velocity() : engine::Vector3::zero();
}

void MoveRigidbodyAlongPositionsController::SetVelocity(engine::Vector3 v) {
    if (_mRigidbody2D) _mRigidbody2D->set_velocity({v.x, v.y});
    if (_mRigidbody) _mRigidbody->set_velocity(v);
}

void MoveRigidbodyAlongPositionsController::AddForce(engine::Vector3 force) {
    if (_mRigidbody2D) _mRigidbody2D->AddForce({force.x, force.y});
    if (_mRigidbody) _mRigidbody->AddForce(force);
}

void MoveRigidbodyAlongPositionsController::TurnAlong(engine::Vector3 direction, float factor) {
    const engine::Vector3 flat{direction.x, direction.y, 0.0f};
    if (flat.magnitude() < 1e-5f) return;
    if (_mRigidbody2D) {
        // A 2D body turns in its plane (its x axis heads along the route), unless its turning is
        // locked: a pushed block that must keep its face stays as it is.
        if (_mRigidbody2D->freezeRotation()) return;
        const float wanted = std::atan2(flat.y, flat.x) * 57.2957795f;
        const float now = _mRigidbody2D->rotation();
        float delta = wanted - now;
        // Brings delta into the range from -180 up to, but not including, 180, so the body turns
        // the short way. From 170 to -170 the raw delta is -340, which becomes 20; with factor 0.8
        // the body goes to 186. Only the difference is wrapped, so the body's own angle may pass
        // 180.
        delta -= 360.0f * std::floor((delta + 180.0f) / 360.0f);
        _mRigidbody2D->set_rotation(now + delta * std::min(factor, 1.0f));
        return;
    }
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(flat, transform()->up());
    transform()->set_rotation(engine::Quaternion::Lerp(transform()->rotation(), wanted, factor));
}

void MoveRigidbodyAlongPositionsController::FixedUpdate() {
    if (!_mIsPlaying || _mTargetPositions.empty()) return;
    const engine::Vector3 pos = GetPosition();
    const int count = static_cast<int>(_mTargetPositions.size());
    // At most one round: a looping route whose points all lie within reach has nowhere to go,
    // and the body is left alone until one is out of reach again.
    int advanced = 0;
    while (PlaneDistance(pos, _mTargetPositions[_mCurrentTargetPositionIndex]) < kReachDistance) {
        // After count advances the index is back where it began, so giving up here leaves the
        // target unchanged.
        if (advanced++ >= count) return;
        bool overFlow = false;
        const int next = NextIndex(overFlow);
        if (overFlow && !_mNeedLoop) {
            _mIsPlaying = false;
            if (_mRigidbody2D) _mRigidbody2D->set_drag(kEndDrag);
            if (_mRigidbody) _mRigidbody->set_drag(kEndDrag);
            return;
        }
        _mCurrentTargetPositionIndex = next;
    }
    // Steered in the route's plane: a body placed off that plane (a start point given at another
    // z) is still pushed along the route while its motion across the plane is damped.
    engine::Vector3 toward = _mTargetPositions[_mCurrentTargetPositionIndex] - pos;
    toward.z = 0.0f;
    const engine::Vector3 dir = toward.normalized();
    const engine::Vector3 v = Velocity();
    const float V = _TargetVelocity;
    // The force is proportional to the missing velocity, so it fades as the body gets up to speed
    // and also counters sideways drift. Heading along +x at V = 8 with velocity (5, 1, 0), it is
    // (30, -10, 0).
    AddForce({(dir.x * V - v.x) * kSteering, (dir.y * V - v.y) * kSteering, (0.0f - v.z) * kSteering});
    TurnAlong(dir, kTurnFactor);
}

// Hits are passed on whether or not the route is playing.
void MoveRigidbodyAlongPositionsController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (DelegateOnHit) DelegateOnHit(collision);
}

}  // namespace App::Core
