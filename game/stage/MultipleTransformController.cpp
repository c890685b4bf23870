/*
 * Drives an object towards poses stored as local position, angles and scale. The tweened calls all
 * go through Tween, which fixes the start and end values up front and writes a blend of them at
 * each update, while the immediate calls write the transform directly. A tween sends position and
 * rotation through PartMotion, so a part with a simulated 2D body is moved by physics, but scale
 * is set on the transform. Pose indices run from 0 to Count() - 1.
 */
#include "game/stage/MultipleTransformController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/stage/PartMotion.h"

namespace ZoLib {

namespace PartMotion = App::Core::PartMotion;

void MultipleTransformController::Reflect(engine::Reflector& r) {
    r("_mListTransformData", _mListTransformData);
    r("IgnoreAngle", IgnoreAngle);
}

void MultipleTransformController::Awake() {
    // An ease given through SetEase before Awake has to survive; without the flag this line would
    // put the default back.
    if (!_mAlreadySetEase) _mEase = engine::kDefaultEase;
}

void MultipleTransformController::SetEase(engine::Ease ease) {
    _mEase = ease;
    _mAlreadySetEase = true;
}

// With no poses stored even index 0 fails. Tween makes its own range test instead of this one, so
// a bad index logs nothing there.
bool MultipleTransformController::InRange(int n, const char* operation) const {
    if (n >= 0 && n < Count()) return true;
    engine::Log::Error("MultipleTransformController on '" + name() + "': " + operation + " pose " +
                       std::to_string(n) + " is out of range (" + std::to_string(Count()) + " poses)");
    return false;
}

engine::Vector3 MultipleTransformController::GetLocalPosition(int n) const {
    return InRange(n, "GetLocalPosition") ? _mListTransformData[n].LocalPosition : engine::Vector3::zero();
}

engine::Vector3 MultipleTransformController::GetLocalAngles(int n) const {
    if (!InRange(n, "GetLocalAngles")) return engine::Vector3::zero();
    // Ignored axes follow the object at the moment of the call: for a pose of (0, 0, 90), current
    // angles (0, 30, 10) and IgnoreAngle.y set, the result is (0, 30, 90).
    engine::Vector3 angles = _mListTransformData[n].LocalEulerAngles;
    const engine::Vector3 now = transform()->localEulerAngles();
    if (IgnoreAngle.x) angles.x = now.x;
    if (IgnoreAngle.y) angles.y = now.y;
    if (IgnoreAngle.z) angles.z = now.z;
    return angles;
}

engine::Vector3 MultipleTransformController::GetLocalScale(int n) const {
    return InRange(n, "GetLocalScale") ? _mListTransformData[n].LocalScales : engine::Vector3::one();
}

// A null transform leaves the pose as it was, without a log. A tween already running towards this
// pose keeps its old goal, because it copied the values when it began.
void MultipleTransformController::SetTransform(int index, const engine::Transform* t) {
    if (!t || !InRange(index, "SetTransform")) return;
    _mListTransformData[index] = TransformData{t->localPosition(), t->localEulerAngles(), t->localScale()};
}

void MultipleTransformController::Tween(int n, float duration, bool position, bool rotation, bool scale,
                                        Callback cb) {
    // The callback still runs for a bad index, so a sequence waiting on it goes on. The test must
    // come before the poses are indexed below.
    if (n < 0 || n >= Count()) {
        if (cb) cb();
        return;
    }
    engine::Transform* t = transform();
    const engine::Vector3 fromPosition = t->localPosition(), toPosition = _mListTransformData[n].LocalPosition;
    // Ignored axes are read once here, so the goal keeps their starting angles even if something
    // else turns the object during the tween.
    const engine::Quaternion fromRotation = t->localRotation(), toRotation = engine::Quaternion::Euler(GetLocalAngles(n));
    const engine::Vector3 fromScale = t->localScale(), toScale = _mListTransformData[n].LocalScales;
    engine::Ref<engine::Transform> target(t);
    // The blends are unclamped so that an ease which overshoots can carry the part past its pose:
    // going from x 2 to x 4, e = 1.1 gives 4.2.
    auto tween = engine::DoValue(0.0f, 1.0f, duration, [=](float e) {
        if (!target) return;
        if (position) PartMotion::MoveToLocal(target.get(), engine::Vector3::LerpUnclamped(fromPosition, toPosition, e));
        // Slerp takes the shorter way round, never more than one turn.
        if (rotation) PartMotion::TurnToLocal(target.get(), engine::Quaternion::Slerp(fromRotation, toRotation, e));
        if (scale) target->set_localScale(engine::Vector3::LerpUnclamped(fromScale, toScale, e));
    });
    // The ease is handed over when the tween is made, so a later SetEase affects only later
    // tweens.
    tween.SetEase(_mEase).SetLink(this);
    if (cb) tween.OnComplete(std::move(cb));
}

void MultipleTransformController::Move(int n, float d, Callback cb) { Tween(n, d, true, false, false, std::move(cb)); }
void MultipleTransformController::Rotation(int n, float d, Callback cb) { Tween(n, d, false, true, false, std::move(cb)); }
void MultipleTransformController::Scale(int n, float d, Callback cb) { Tween(n, d, false, false, true, std::move(cb)); }
void MultipleTransformController::All(int n, float d, Callback cb) { Tween(n, d, true, true, true, std::move(cb)); }

void MultipleTransformController::MoveImmediately(int n) {
    // At once means a jump, also for a part with a body.
    if (InRange(n, "MoveImmediately")) transform()->set_localPosition(_mListTransformData[n].LocalPosition);
}
void MultipleTransformController::RotationImmediately(int n) {
    if (InRange(n, "RotationImmediately")) transform()->set_localEulerAngles(GetLocalAngles(n));
}
void MultipleTransformController::ScaleImmediately(int n) {
    if (InRange(n, "ScaleImmediately")) transform()->set_localScale(_mListTransformData[n].LocalScales);
}
void MultipleTransformController::AllImmediately(int n) {
    // Checking first makes a bad index log one error under this name instead of three from the
    // calls below.
    if (!InRange(n, "AllImmediately")) return;
    MoveImmediately(n);
    RotationImmediately(n);
    ScaleImmediately(n);
}

}  // namespace ZoLib
