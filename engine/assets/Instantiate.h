#pragma once
// Copies of entik trees. The copy takes the serialized fields only (never run-time state);
// references that point inside the copied tree point to the copy, others keep their target;
// the copy's creation hooks run once the whole copy is wired. Prefabs and clones share this path.
#include "engine/core/Entik.h"
#include "engine/core/Transform.h"

namespace engine {

// A copy of `original` under `parent` (a root of the active scene when null), keeping the
// original's local pose.
Entik* Instantiate(Entik* original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
Entik* Instantiate(Entik* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Copies the entik of `component` and returns the copy's matching component.
template <class T> T* Instantiate(T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    Entik* copy = Instantiate(component->entik(), parent);
    if (!copy) return nullptr;
    const auto& from = component->entik()->components();
    for (size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
        if (from[i].get() == component) return dynamic_cast<T*>(copy->components()[i].get());
    return copy->GetComponent<T>();
}

}  // namespace engine
