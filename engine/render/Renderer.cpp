/*
 * Keeps a renderer listed with the RenderSystem while it is enabled, and hands out its materials
 * either shared or as private copies. A private copy replaces the original in materials_, and the
 * flag at the same index of instanced_ records that, so later calls return the same copy. Setting
 * a shared material clears the flag, and the next request copies again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::Reflect(Reflector& r) {
    r("materials", materials_);
    r("sortingOrder", sortingOrder_);
}

void Renderer::OnEnable() { Runtime::Current().Module<RenderSystem>().Register(this); }

void Renderer::OnDisable() {
    // The lookup may give null, and then there is no list to leave.
    if (auto* rs = Runtime::Current().FindModule<RenderSystem>()) rs->Unregister(this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    instanced_.resize(materials_.size(), false);
    instanced_[0] = false;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    // instanced_ is not reflected, so it can be shorter than materials_; added slots start as not
    // copied.
    instanced_.resize(materials_.size(), false);
    if (!instanced_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        if (materials_[0]) copy->set_name(materials_[0]->name() + " (Instance)");
        materials_[0] = copy;
        instanced_[0] = true;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    instanced_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i) {
        // An empty slot stays null, and one already copied by material() is kept.
        if (instanced_[i] || !materials_[i]) continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->set_name(materials_[i]->name() + " (Instance)");
        materials_[i] = copy;
        instanced_[i] = true;
    }
    return materials_;
}

}  // namespace engine
