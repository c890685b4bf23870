#pragma once
// Holds the mesh that the MeshRenderer on the same entik draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
    VORRO_COMPONENT(MeshFilter)

public:
    void Reflect(Reflector& r) override;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        instanced_ = false;
    }
    // This filter's own copy, made on first use (an empty mesh when there is none).
    std::shared_ptr<Mesh> mesh();
    void set_mesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        instanced_ = true;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool instanced_ = false;
};

}  // namespace engine
