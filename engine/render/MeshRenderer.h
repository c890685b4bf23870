#pragma once
// Draws the mesh of the MeshFilter on the same entik, sub-mesh i with material i. Sub-meshes
// beyond the material list are not drawn; a renderer with no material at all draws plain white
// so a forgotten material shows instead of hiding the object. The finished triangles of each
// sub-mesh are kept for each camera while nothing they were made from changes.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/GeometryCache.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    VORRO_COMPONENT(MeshRenderer)

public:
    Bounds bounds() const override;
    void Draw(CameraPass& pass) override;
    void OnDisable() override;

private:
    // The transform's matrix, asked of it again only after it or one above it changed.
    const Matrix4x4& WorldMatrix();

    GeometryCache cache_;
    Ref<MeshFilter> filter_;
    Matrix4x4 world_;
    uint64_t changeCount_ = UINT64_MAX;  // the transform's when world_ was taken; none yet
};

}  // namespace engine
