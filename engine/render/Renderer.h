#pragma once
// Base of everything a camera draws (MeshRenderer, ParticleSystem): its materials, one per
// sub-mesh, and its place in the draw order. Registered with the renderer while enabled.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class CameraPass;

class Renderer : public Component {
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // The shared asset of slot 0 (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void set_sharedMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const { return materials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of slot 0, made on first use; changing it changes no other renderer.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    void set_materials(std::vector<std::shared_ptr<Material>> m) { set_sharedMaterials(std::move(m)); }

    // Higher draws later within the same queue.
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const { return {}; }
    // Adds this renderer's triangles to a camera pass.
    virtual void Draw(CameraPass& pass) = 0;

protected:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    int sortingOrder_ = 0;
};

}  // namespace engine
