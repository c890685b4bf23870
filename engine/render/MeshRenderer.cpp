#include "engine/render/MeshRenderer.h"

#include <cstring>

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

const Matrix4x4& MeshRenderer::WorldMatrix() {
    // Each level keeps its matrix down from the root, so only the levels at and below the
    // highest changed pose are worked out again, in the order Transform multiplies them.
    lineage_.clear();
    for (Transform* t = transform(); t; t = t->parent()) lineage_.push_back(t);
    const size_t depth = lineage_.size();
    bool changed = !known_ || chain_.size() != depth;
    if (chain_.size() != depth) chain_.assign(depth, Level{});
    for (size_t d = depth; d-- > 0;) {
        Transform* t = lineage_[d];
        Pose pose{t->localPosition(), t->localRotation(), t->localScale()};
        Level& level = chain_[d];
        if (!changed && std::memcmp(&level.pose, &pose, sizeof pose) == 0) continue;
        changed = true;
        level.pose = pose;
        Matrix4x4 local = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        level.matrix = d + 1 < depth ? chain_[d + 1].matrix * local : local;
    }
    known_ = true;
    return chain_[0].matrix;
}

void MeshRenderer::Draw(CameraPass& pass) {
    // The filter is looked up again only once the one found is gone.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    MeshFilter* filter = filter_.get();
    if (!filter) return;
    auto mesh = filter->sharedMesh();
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
