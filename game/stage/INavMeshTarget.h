#pragma once
// Anything a walking character can be sent to: it may be chosen while enabled, and its
// transform's position is the destination.
#include "engine/core/Transform.h"

namespace App::Core {

class INavMeshTarget {
public:
    virtual ~INavMeshTarget() = default;
    virtual bool IsEnable() const = 0;
    virtual engine::Transform* GetTransform() = 0;
};

}  // namespace App::Core
