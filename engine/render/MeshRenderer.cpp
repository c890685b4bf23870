/*
 * Passes the sub-meshes of the filter's shared mesh to a camera pass with their world matrix and
 * materials, and works out world-space bounds. Draw keeps the filter and the matrix between calls
 * and lends the pass a geometry cache, which OnDisable empties.
 */
#include "engine/render/MeshRenderer.h"


#include "engine/core/Entik.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraPass.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return {transform()->position(), {}};
    const Bounds& local = filter->sharedMesh()->bounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Bounds out(m.MultiplyPoint3x4(local.center), {});
    // Bits 0, 1 and 2 of i pick max or min for x, y and z, so i = 5 is (max, min, max). All eight
    // corners are needed, since after a rotation any of them can be the outermost.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                       i & 4 ? local.max().z : local.min().z};
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

const Matrix4x4& MeshRenderer::WorldMatrix() {
    const Transform* t = transform();
    if (changeCount_ != t->changeCount()) {
        world_ = t->localToWorldMatrix();
        changeCount_ = t->changeCount();
    }
    return world_;
}

void MeshRenderer::Draw(CameraPass& pass) {
    // The filter is looked up again only once the one found is gone.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    MeshFilter* filter = filter_.get();
    if (!filter) return;
    // Reads sharedMesh() because mesh() would clone the asset for this filter just to draw it.
    const auto& mesh = filter->sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    const Matrix4x4& m = WorldMatrix();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        if (materials_.empty()) {
            pass.AddMesh(*mesh, sub, m, nullptr, sortingOrder_, &cache_);
            continue;
        }
        if (static_cast<size_t>(sub) >= materials_.size()) break;
        pass.AddMesh(*mesh, sub, m, materials_[static_cast<size_t>(sub)].get(), sortingOrder_, &cache_);
    }
}

void MeshRenderer::OnDisable() {
    // A hidden renderer keeps no triangles.
    cache_.Clear();
    Renderer::OnDisable();
}

}  // namespace engine
