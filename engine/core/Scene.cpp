/*
 * Owns a scene's root entiks by unique_ptr and hands that ownership over whole: TakeRoot clears
 * the entik's scene pointer and AdoptRoot sets it, so pointer and list stay in step.
 */
#include "engine/core/Scene.h"

#include "engine/core/Entik.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { roots_.clear(); }

std::vector<Entik*> Scene::GetRootEntiks() const {
    std::vector<Entik*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

std::unique_ptr<Entik> Scene::TakeRoot(Entik* root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == root) {
            auto owned = std::move(*it);
            roots_.erase(it);
            owned->scene_ = nullptr;
            return owned;
        }
    // Null means the entik is no root of this scene.
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<Entik> root) {
    root->scene_ = this;
    roots_.push_back(std::move(root));
}

}  // namespace engine
