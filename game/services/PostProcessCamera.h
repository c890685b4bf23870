#pragma once
// Takes the post-processing layer off its camera when created, so that camera renders without
// post-processing effects.
#include "engine/core/Component.h"

namespace App::Core {

class PostProcessCamera : public engine::Component {
    VORRO_COMPONENT_NS(PostProcessCamera, "App.Core")
public:
    void Awake() override;
};

}  // namespace App::Core
