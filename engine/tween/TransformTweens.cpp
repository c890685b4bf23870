/*
 * Tweens transform properties by wrapping a getter and setter pair in a value tween. Each Do
 * function either picks the member functions of one property for TransformTween, which builds the
 * closures, starts the tween and links it to the target, or converts its argument and forwards to
 * another overload.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/ValueTweens.h"

namespace engine {

namespace {

// Reads and writes one property of a transform, holding it by a weak handle.
template <class V>
Tween TransformTween(const char* name, Transform* target, V to, float duration, V (Transform::*get)() const,
                     void (Transform::*set)(V)) {
    if (!target) {
        Log::Error(std::string(name) + ": no target given; nothing tweened");
        return {};
    }
    Ref<Transform> ref(target);
    // The closures check the handle themselves; the link also stops the tween once the target is
    // gone and lets TweenManager::Kill find it by object.
    return detail::StartValueTween<V>(
               [ref, get] { return ref ? ((*ref.get()).*get)() : V{}; },
               [ref, set](V v) {
                   if (ref) ((*ref.get()).*set)(v);
               },
               to, duration)
        .SetLink(target);
}

}  // namespace

Tween DoMove(Transform* target, Vector3 to, float duration) {
    return TransformTween<Vector3>("DoMove", target, to, duration, &Transform::position, &Transform::set_position);
}

Tween DoLocalMove(Transform* target, Vector3 to, float duration) {
    return TransformTween<Vector3>("DoLocalMove", target, to, duration, &Transform::localPosition,
                                   &Transform::set_localPosition);
}

Tween DoRotate(Transform* target, Quaternion to, float duration) {
    return TransformTween<Quaternion>("DoRotate", target, to, duration, &Transform::rotation, &Transform::set_rotation);
}

Tween DoRotate(Transform* target, Vector3 toEulerDegrees, float duration) {
    // The angles become one orientation up front, so whole turns are lost: 450 degrees about an
    // axis ends like 90.
    return DoRotate(target, Quaternion::Euler(toEulerDegrees), duration);
}

Tween DoLocalRotate(Transform* target, Quaternion to, float duration) {
    return TransformTween<Quaternion>("DoLocalRotate", target, to, duration, &Transform::localRotation,
                                      &Transform::set_localRotation);
}

Tween DoLocalRotate(Transform* target, Vector3 toEulerDegrees, float duration) {
    return DoLocalRotate(target, Quaternion::Euler(toEulerDegrees), duration);
}

Tween DoScale(Transform* target, Vector3 to, float duration) {
    return TransformTween<Vector3>("DoScale", target, to, duration, &Transform::localScale, &Transform::set_localScale);
}

// The number is the target scale for x, y and z, not a factor on the current scale.
Tween DoScale(Transform* target, float to, float duration) { return DoScale(target, Vector3{to, to, to}, duration); }

}  // namespace engine
