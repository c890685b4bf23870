#pragma once
// Marks the object a tap leaves behind when it draws no line.
#include "engine/core/Component.h"

namespace App::Vorro {

class DrawPoint : public engine::Component {
    VORRO_COMPONENT_NS(DrawPoint, "App.Vorro")
};

}  // namespace App::Vorro
