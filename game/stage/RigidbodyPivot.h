#pragma once
// Moves the centre of mass of the object's 3D body (local space), so that it rights itself.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace App::Core {

class RigidbodyPivot : public engine::Component {
    VORRO_COMPONENT_NS(RigidbodyPivot, "App.Core")
public:
    void Reflect(engine::Reflector& r) override { r("center", center); }
    void Awake() override;

    engine::Vector3 center{0.0f, -0.2f, 0.0f};

private:
    engine::Ref<engine::Rigidbody> _mRigidbody;
};

}  // namespace App::Core
