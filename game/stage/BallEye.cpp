/*
 * Steers an eye each frame toward a target picked from a stored list, or returns it to the
 * rotation saved in Awake. A null _target is what switches the steering in Update off.
 */
#include "game/stage/BallEye.h"

#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/ListExtensions.h"

namespace App::Vorro {

using engine::Quaternion;
using engine::Vector3;

void BallEye::Awake() { _orgQuaternion = transform()->rotation(); }

void BallEye::StartLook() {
    if (_lookTargets.empty()) return;
    _target = ListExtensions::RandomOne(_lookTargets);
}

void BallEye::Update() {
    engine::Transform* target = _target.get();
    if (!target) return;  // none picked, or the watched ball merged away
    Vector3 d = target->position() - transform()->position();
    Quaternion wanted = Quaternion::FromToRotation({0, -1, 0}, d);
    // Eases rather than snaps: a 0.02 s frame covers a fifth of the remaining turn.
    transform()->set_rotation(Quaternion::Lerp(transform()->rotation(), wanted, engine::Time::deltaTime() * 10.0f));
}

void BallEye::StopLook() {
    _target = nullptr;
    transform()->set_rotation(_orgQuaternion);
}

void BallEye::LookForward() {
    Kill();
    // Without this, Update would keep turning the eye toward the target against the tween.
    _target = nullptr;
    _sequence = engine::Sequence::Create();
    _sequence.Append(engine::DoRotate(transform(), _orgQuaternion, 0.5f));
    _hasSequence = true;
}

// Does nothing if no sequence was started. OnDestroy calls it too, so the tween does not outlive
// the eye.
void BallEye::Kill() {
    if (!_hasSequence) return;
    _sequence.Kill(false);
    _hasSequence = false;
}

}  // namespace App::Vorro
