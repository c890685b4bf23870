#pragma once
// One eye of a ball: turns its line of sight (its downward axis) toward another ball.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

namespace App::Vorro {

class BallEye : public engine::Component {
    VORRO_COMPONENT_NS(BallEye, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override { r("_lookTargets", _lookTargets); }
    void Awake() override;
    void Update() override;
    void OnDestroy() override { Kill(); }

    void SetLookTarget(const std::vector<engine::Ref<engine::Transform>>& targets) { _lookTargets = targets; }
    // Picks one target at random; with none to pick from nothing changes.
    void StartLook();
    // No target; back to the rest rotation at once.
    void StopLook();
    // No target; turns back to the rest rotation over 0.5 s.
    void LookForward();
    void Kill();

    engine::Transform* target() const { return _target.get(); }
    engine::Quaternion restRotation() const { return _orgQuaternion; }

private:
    std::vector<engine::Ref<engine::Transform>> _lookTargets;
    engine::Ref<engine::Transform> _target;
    engine::Sequence _sequence;
    bool _hasSequence = false;
    engine::Quaternion _orgQuaternion;
};

}  // namespace App::Vorro
