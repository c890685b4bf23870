#pragma once
// Draws the mesh of the MeshFilter on the same entik, sub-mesh i with material i. Sub-meshes
// beyond the material list are not drawn; a renderer with no material at all draws plain white
// so a forgotten material shows instead of hiding the object.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    VORRO_COMPONENT(MeshRenderer)

public:
    Bounds bounds() const override;
    void Draw(CameraPass& pass) override;
};

}  // namespace engine
