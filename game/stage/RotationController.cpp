#include "game/stage/RotationController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/stage/PartMotion.h"

namespace App::Core {

void RotationController::Reflect(engine::Reflector& r) {
    r("SpeedX", SpeedX);
    r("SpeedY", SpeedY);
    r("SpeedZ", SpeedZ);
    r("_mCanMove", _mCanMove);
}

// The time scale counts twice (here and in the frame time): a scale of 0.5 turns at a quarter.
void RotationController::Update() {
    if (!PartMotion::Body2D(transform())) Step(engine::Time::deltaTime());
}

void RotationController::FixedUpdate() {
    if (PartMotion::Body2D(transform())) Step(engine::Time::deltaTime());
}

void RotationController::Step(float dt) {
    if (!_mCanMove) return;
    const float scale = engine::Time::timeScale() * dt;
    if (auto* body = PartMotion::Body2D(transform())) {
        body->MoveRotation(body->rotation() + SpeedZ * scale);
        return;
    }
    transform()->set_eulerAngles(transform()->eulerAngles() + engine::Vector3{SpeedX, SpeedY, SpeedZ} * scale);
}

}  // namespace App::Core
