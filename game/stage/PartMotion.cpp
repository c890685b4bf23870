/*
 * Picks how a part is moved in a fixed order: simulated 2D body first, then a 3D body if the
 * caller asks for it, then the transform itself. The local variants convert to world space only
 * for a 2D body, and a null part is ignored throughout.
 */
#include "game/stage/PartMotion.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"

namespace App::Core::PartMotion {

engine::Rigidbody2D* Body2D(engine::Transform* part) {
    if (!part) return nullptr;
    auto* body = part->entik()->GetComponent<engine::Rigidbody2D>();
    // A body that is disabled or not simulated counts as none, so the part can still be placed by
    // other means.
    return body && body->simulated() && body->enabled() ? body : nullptr;
}

void MoveTo(engine::Transform* part, engine::Vector3 world, bool through3DBody) {
    if (!part) return;
    if (auto* body = Body2D(part)) {
        body->MovePosition({world.x, world.y});
        return;
    }
    if (through3DBody) {
        if (auto* body = part->entik()->GetComponent<engine::Rigidbody>()) {
            body->MovePosition(world);
            return;
        }
    }
    part->set_position(world);
}

void TurnTo(engine::Transform* part, engine::Quaternion world, bool through3DBody) {
    if (!part) return;
    if (auto* body = Body2D(part)) {
        // Keep the body's own turn count: go to the nearest angle equal to the wanted one.
        const float now = body->rotation();
        // Brings the difference into -180 up to, but not including, 180. From 350 to a wanted 10
        // it is -340, which becomes 20, so the body turns on to 370 instead of spinning back.
        float delta = world.eulerAngles().z - now;
        delta -= 360.0f * std::floor((delta + 180.0f) / 360.0f);
        body->MoveRotation(now + delta);
        return;
    }
    if (through3DBody) {
        if (auto* body = part->entik()->GetComponent<engine::Rigidbody>()) {
            body->MoveRotation(world);
            return;
        }
    }
    part->set_rotation(world);
}

void MoveToLocal(engine::Transform* part, engine::Vector3 local) {
    if (!part) return;
    if (Body2D(part)) {
        engine::Transform* parent = part->parent();
        MoveTo(part, parent ? parent->TransformPoint(local) : local);
        return;
    }
    part->set_localPosition(local);
}

void TurnToLocal(engine::Transform* part, engine::Quaternion local) {
    if (!part) return;
    if (Body2D(part)) {
        engine::Transform* parent = part->parent();
        // The parent's rotation goes on the left: a parent at 90 about z and a local 30 give 120
        // in the world.
        TurnTo(part, parent ? parent->rotation() * local : local);
        return;
    }
    part->set_localRotation(local);
}

}  // namespace App::Core::PartMotion
