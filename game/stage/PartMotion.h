#pragma once
// How a moving stage part reaches a new pose: a part with a 2D body is driven through the next
// physics step (the body gets the velocity that covers the displacement, so it carries and
// pushes balls and lines), a part with a 3D body is moved through that body, anything else is
// placed at once.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class Rigidbody2D;
class Rigidbody;
}  // namespace engine

namespace App::Core::PartMotion {

// The part's simulated 2D body, or none.
engine::Rigidbody2D* Body2D(engine::Transform* part);

// World position: a 2D body moves there (x, y) during the next step; a 3D body when
// `through3DBody`; otherwise the transform is set.
void MoveTo(engine::Transform* part, engine::Vector3 world, bool through3DBody = false);
// World rotation: a 2D body turns about z to the rotation's z angle during the next step.
void TurnTo(engine::Transform* part, engine::Quaternion world, bool through3DBody = false);
// Local pose, through the parent's transform when the part is driven by a body.
void MoveToLocal(engine::Transform* part, engine::Vector3 local);
void TurnToLocal(engine::Transform* part, engine::Quaternion local);

}  // namespace App::Core::PartMotion
