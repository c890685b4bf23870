/*
 * Bends limbs and turns a head by writing rotations straight to the transforms, keeping no state
 * between calls. The limb solver first works out where the middle joint must lie from the two bone
 * lengths, then turns the upper bone and after it the middle one. The head solver builds one turn,
 * limits it and then weights it. Both start from the pose they find, so the pose to be corrected
 * has to be in place before the call.
 */
#include "engine/animation/AnimatorIKSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
constexpr float kTiny = 1e-5f;
}  // namespace

void AnimatorIKSolver::SolveTwoBone(Transform& upper, Transform& middle, Transform& end, Vector3 target, float weight) {
    weight = Mathf::Clamp01(weight);
    if (weight <= 0.0f) return;
    Vector3 a = upper.position();
    Vector3 b = middle.position();
    Vector3 c = end.position();
    Vector3 goal = Vector3::Lerp(c, target, weight);
    float upperLength = (b - a).magnitude();
    float lowerLength = (c - b).magnitude();
    Vector3 toGoal = goal - a;
    float distance = toGoal.magnitude();
    if (upperLength < kTiny || lowerLength < kTiny || distance < kTiny) return;

    // Keep the goal where the limb can reach: never fully straight or fully folded, so the
    // bend plane stays defined for the next solve.
    float reachMin = std::fabs(upperLength - lowerLength) + 1e-4f;
    // The max keeps the range ordered when one bone is shorter than the margin. Bones of 3 and 2
    // reach from 1.0001 to 4.9999, so a goal 10 away is pulled in to 4.9999.
    float reachMax = std::max(reachMin, upperLength + lowerLength - 1e-4f);
    float reach = Mathf::Clamp(distance, reachMin, reachMax);
    Vector3 dir = toGoal / distance;

    Vector3 bend = Vector3::ProjectOnPlane(b - a, dir);
    // A straight limb has no bend plane of its own, so forward picks one. If forward lies along
    // the goal line too, up is perpendicular to it and must work.
    if (bend.sqrMagnitude() < kTiny * kTiny) bend = Vector3::ProjectOnPlane(upper.forward(), dir);
    if (bend.sqrMagnitude() < kTiny * kTiny) bend = Vector3::ProjectOnPlane(upper.up(), dir);
    bend = bend.normalized();

    // Law of cosines: the angle at the upper joint between the goal line and the upper bone.
    float cosUpper = Mathf::Clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                      (2.0f * upperLength * reach),
                                  -1.0f, 1.0f);
    // With bones 3 and 4 and a reach of 5 the cosine is (9 + 25 - 16) / 30 = 0.6 and the sine 0.8,
    // which puts the joint 1.8 along the goal line and 2.4 off it.
    float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
    Vector3 joint = a + dir * (upperLength * cosUpper) + bend * (upperLength * sinUpper);

    upper.set_rotation(Quaternion::FromToRotation(b - a, joint - a) * upper.rotation());
    // Turning the upper bone has moved the joints below it, so both positions must be read again
    // before the middle bone is aimed.
    Vector3 b2 = middle.position();
    Vector3 c2 = end.position();
    middle.set_rotation(Quaternion::FromToRotation(c2 - b2, a + dir * reach - b2) * middle.rotation());
}

void AnimatorIKSolver::SolveLookAt(Transform& head, Vector3 target, float weight, float clampWeight) {
    weight = Mathf::Clamp01(weight);
    Vector3 toTarget = target - head.position();
    if (weight <= 0.0f || toTarget.sqrMagnitude() < kTiny * kTiny) return;
    Quaternion full = Quaternion::FromToRotation(head.forward(), toTarget);
    // A clampWeight of 0 allows the full 180 degrees, 0.5 allows 90 and 1 none. The weight applies
    // after the limit: a 120 degree turn at clamp 0.5 and weight 0.5 ends at 45.
    float maxDegrees = 180.0f * (1.0f - Mathf::Clamp01(clampWeight));
    Quaternion limited = Quaternion::RotateTowards(Quaternion::identity(), full, maxDegrees);
    head.set_rotation(Quaternion::Slerp(Quaternion::identity(), limited, weight) * head.rotation());
}

}  // namespace engine
