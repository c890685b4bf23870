#pragma once
// Draws the mesh of the MeshFilter on the same entik, sub-mesh i with material i. Sub-meshes
// beyond the material list are not drawn; a renderer with no material at all draws plain white
// so a forgotten material shows instead of hiding the object. The finished triangles of each
// sub-mesh are kept for each camera while nothing they were made from changes.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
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
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // A transform up the hierarchy (0 is this renderer's own): its local pose and world matrix.
    struct Level {
        Pose pose{};
        Matrix4x4 matrix;
    };
    // The transform's matrix, worked out again only from where a local pose up the hierarchy
    // changed (the matrix depends on nothing else).
    const Matrix4x4& WorldMatrix();

    GeometryCache cache_;
    Ref<MeshFilter> filter_;
    std::vector<Level> chain_;
    std::vector<Transform*> lineage_;  // scratch for WorldMatrix
    bool known_ = false;
};

}  // namespace engine
