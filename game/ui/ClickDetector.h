#pragma once
// An invisible tap target: draws nothing but takes UI hits on its rectangle.
#include "engine/ui/Graphic.h"

namespace ZoLib {

class ClickDetector : public engine::Graphic {
    VORRO_COMPONENT_NS(ClickDetector, "ZoLib")
public:
    void Populate(engine::UIMesh& mesh, float) override { mesh.Clear(); }
};

}  // namespace ZoLib
