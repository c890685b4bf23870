/*
 * Builds entiks, hands them to their owner and keeps their activation in step with the Runtime. A
 * new entik is adopted by a parent Transform or a scene first and only then refreshed, because
 * being in the world is decided by climbing to the root and reading its scene. Detached trees have
 * no scene, so the Runtime is not told of their changes.
 */
#include "engine/core/Entik.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Entik::Entik(std::string name) : name_(std::move(name)) {
    // The Transform is owned by components_ like other components; transform_ is a plain pointer
    // to it, and scene() follows it unchecked.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->entik_ = this;
    components_.push_back(std::move(t));
}

Entik::~Entik() {
    // Children go first so their hooks never see a half-deleted parent.
    if (transform_) transform_->children_.clear();
    // This frees the Transform too, so transform_ must not be used afterwards.
    components_.clear();
}

Entik* Entik::Create(std::string name) { return Create(std::move(name), nullptr); }

Entik* Entik::Create(std::string name, Transform* parent) {
    auto& rt = Runtime::Current();
    std::unique_ptr<Entik> entik(new Entik(std::move(name)));
    // Taken before the move, since the unique_ptr is empty once the entik is adopted.
    Entik* raw = entik.get();
    if (parent) {
        parent->AdoptChild(std::move(entik));
    } else {
        Scene* scene = rt.activeScene();
        if (!scene) scene = rt.CreateScene("Untitled");
        scene->AdoptRoot(std::move(entik));
    }
    // A parent in a detached tree leaves the child outside the world, so activation is skipped.
    if (raw->IsInWorld()) rt.RefreshActivation(raw);
    return raw;
}

Entik* Entik::CreateInScene(std::string name, Scene* scene) {
    if (!scene) return Create(std::move(name), nullptr);
    std::unique_ptr<Entik> entik(new Entik(std::move(name)));
    Entik* raw = entik.get();
    scene->AdoptRoot(std::move(entik));
    Runtime::Current().RefreshActivation(raw);
    return raw;
}

std::unique_ptr<Entik> Entik::CreateDetached(std::string name) {
    return std::unique_ptr<Entik>(new Entik(std::move(name)));
}

Scene* Entik::scene() const {
    // Only the root's scene_ counts: for a grandchild the loop climbs two parents, then reads the
    // field there.
    const Entik* e = this;
    while (e->transform_->parent_) e = e->transform_->parent_->entik_;
    return e->scene_;
}

void Entik::set_layer(int l) {
    if (l == layer_) return;
    layer_ = l;
    transform_->NotifyWatchers();  // colliders filter by layer
}

void Entik::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Detached trees run no hooks and count as inactive in the hierarchy.
    if (IsInWorld()) Runtime::Current().RefreshActivation(this);
}

Component* Entik::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void Entik::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->entik_ = this;
    components_.push_back(std::move(component));
    if (IsInWorld()) Runtime::Current().OnComponentAttached(raw);
}

// Hands ownership to the caller, or returns null when the component is not attached here. Its
// entik_ is left unchanged.
std::unique_ptr<Component> Entik::DetachComponent(Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == component) {
            auto owned = std::move(*it);
            components_.erase(it);
            return owned;
        }
    return nullptr;
}

void Entik::CollectRoots(std::vector<Entik*>& out) {
    if (Runtime::HasCurrent()) Runtime::Current().CollectRoots(out);
}

Entik* Entik::Find(const std::string& name) {
    std::vector<Entik*> roots;
    CollectRoots(roots);
    Entik* found = nullptr;
    for (Entik* root : roots) {
        root->VisitHierarchy(
            [&](Entik* e) {
                // The visit is not cut short after a match, so the !found test keeps the first:
                // with two "Door" entiks under one root, the earlier in depth-first order wins.
                if (!found && e->name_ == name) found = e;
            },
            false);
        if (found) break;
    }
    return found;
}

}  // namespace engine
