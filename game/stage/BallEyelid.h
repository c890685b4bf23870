#pragma once
// An eyelid mesh that takes the body's colour in its first material slot.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace App::Vorro {

class BallEyelid : public engine::Component {
    VORRO_COMPONENT_NS(BallEyelid, "App.Vorro")

public:
    // Replaces the first material of this object's renderer; further slots stay as they are.
    void SetBodyMaterial(const std::shared_ptr<engine::Material>& material);
};

}  // namespace App::Vorro
