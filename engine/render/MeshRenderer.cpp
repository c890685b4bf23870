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
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                       i & 4 ? local.max().z : local.min().z};
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

void MeshRenderer::Draw(CameraPass& pass) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    auto mesh = filter->sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        if (materials_.empty()) {
            pass.AddMesh(*mesh, sub, m, nullptr, sortingOrder_);
            continue;
        }
        if (static_cast<size_t>(sub) >= materials_.size()) break;
        pass.AddMesh(*mesh, sub, m, materials_[static_cast<size_t>(sub)].get(), sortingOrder_);
    }
}

}  // namespace engine
