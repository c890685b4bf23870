#pragma once
// Marks a camera as running the platform's post-processing stack. This desktop build has no
// such stack; the marker keeps scene files that name it loadable and lets PostProcessCamera
// take it off.
#include "engine/core/Component.h"

class PostProcessLayer : public engine::Component {
    VORRO_COMPONENT(PostProcessLayer)
};
