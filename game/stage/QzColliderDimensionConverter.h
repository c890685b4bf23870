#pragma once
// Turns a 2D physics object into a 3D one: drops its 2D body and collider, and a frame later
// (once they are gone) gives its mesh a 3D mesh collider of the same shape.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace App::Vorro {

class QzColliderDimensionConverter : public engine::Component {
    VORRO_COMPONENT_NS(QzColliderDimensionConverter, "App.Vorro")
public:
    void Convert();

private:
    engine::Routine ConvertSequence();
};

}  // namespace App::Vorro
