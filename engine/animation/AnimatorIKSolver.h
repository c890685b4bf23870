#pragma once
// The small IK solvers behind the animator's IK pass: two-bone limbs and a turning head.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

struct AnimatorIKSolver {
    // Turns `upper` and `middle` so that `end` moves `weight` of the way (0..1) to `target`, as far
    // as the two bone lengths reach. The limb keeps bending in the plane it bends in now; a
    // straight limb bends toward the upper bone's forward.
    static void SolveTwoBone(Transform& upper, Transform& middle, Transform& end, Vector3 target, float weight);

    // Turns `head` so its forward (+z) points at `target`, by `weight` (0..1) of the turn, never
    // by more than 180 * (1 - clampWeight) degrees.
    static void SolveLookAt(Transform& head, Vector3 target, float weight, float clampWeight);
};

}  // namespace engine
