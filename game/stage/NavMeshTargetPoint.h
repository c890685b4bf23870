#pragma once
// A place a walking character can be sent to: chosen only while the component is enabled on an
// active object.
#include "engine/core/Component.h"
#include "game/stage/INavMeshTarget.h"

namespace App::Core {

class NavMeshTargetPoint : public engine::Component, public INavMeshTarget {
    VORRO_COMPONENT_NS(NavMeshTargetPoint, "App.Core")

public:
    bool IsEnable() const override { return isActiveAndEnabled(); }
    engine::Transform* GetTransform() override { return transform(); }
};

}  // namespace App::Core
