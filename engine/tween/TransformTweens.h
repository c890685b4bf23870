#pragma once
// Tweens of a transform's position, rotation and scale. Each reads its start value when it starts
// (after its delay), so tweens appended one after another in a sequence chain smoothly. Rotations
// take the shortest turn to the target orientation (never more than half a turn). A null target
// logs an error and gives an empty handle.
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DoMove(Transform* target, Vector3 to, float duration);
Tween DoLocalMove(Transform* target, Vector3 to, float duration);
Tween DoRotate(Transform* target, Quaternion to, float duration);
Tween DoRotate(Transform* target, Vector3 toEulerDegrees, float duration);
Tween DoLocalRotate(Transform* target, Quaternion to, float duration);
Tween DoLocalRotate(Transform* target, Vector3 toEulerDegrees, float duration);
Tween DoScale(Transform* target, Vector3 to, float duration);
Tween DoScale(Transform* target, float to, float duration);

}  // namespace engine
