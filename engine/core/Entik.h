#pragma once
// A scene object: name, tag, layer, active flag, one Transform and any number of components.
// Root entiks are owned by their Scene, children by their parent's Transform.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Scene;
class Transform;

class Entik : public Object {
public:
    // A new root entik in the active scene.
    static Entik* Create(std::string name = "Entik");
    // A new child of `parent` (a root of the active scene when parent is null).
    static Entik* Create(std::string name, Transform* parent);
    // A new root entik of `scene`.
    static Entik* CreateInScene(std::string name, Scene* scene);
    // A tree that lives in no scene and never runs hooks: prefab templates and asset storage.
    static std::unique_ptr<Entik> CreateDetached(std::string name);

    ~Entik() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    // The scene this entik's root belongs to; null for detached trees.
    Scene* scene() const;
    // In a scene (as opposed to a detached prefab tree): only these run hooks.
    bool IsInWorld() const { return scene() != nullptr; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Adds an already constructed component (the registry's factories use it).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Every component of type T (or implementing T) on active entiks of the loaded scenes,
    // the never-unloaded scene included, in scene and hierarchy order.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    // First active entik with this name in the loaded scenes.
    static Entik* Find(const std::string& name);

    // Depth-first, this entik first.
    template <class F> void VisitHierarchy(F&& f, bool includeInactive = true);

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class Component;

    explicit Entik(std::string name);
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Component> DetachComponent(Component* component);
    static void CollectRoots(std::vector<Entik*>& out);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> components_;
};

// Object.FindObjectsOfType: a free-standing spelling used across the game code.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Entik::FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T> T* Entik::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Entik::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace engine
