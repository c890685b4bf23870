/*
 * Hands out the filter's mesh, cloning a shared one on first use so that edits stay with this
 * filter.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflector.h"

namespace engine {

void MeshFilter::Reflect(Reflector& r) { r("mesh", mesh_); }

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        instanced_ = true;
    } else if (!instanced_) {
        mesh_ = mesh_->Clone();
        instanced_ = true;
    }
    return mesh_;
}

}  // namespace engine
