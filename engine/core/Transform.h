#pragma once
// Position, rotation and scale of an entik relative to its parent, and the hierarchy itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Told when a transform it watches changes while its hasChanged is clear (a change by code after a
// reader took the last one), and when the entik's layer changes: the physics bridge syncs only
// what was moved instead of looking at every body each step.
class TransformWatcher {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
    VORRO_COMPONENT(Transform)

public:
    void Reflect(Reflector& r) override;

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    // World scale as the product of the scales up the hierarchy (skew ignored).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta) { set_position(position() + delta); }
    void Rotate(Vector3 eulerDeg) { set_localRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Moves this entik under `parent` (null: a root of its scene). With worldPositionStays the
    // world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    // Direct child by name; "a/b" walks down.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;

    // Set by any change to this transform or an ancestor; readers (physics) clear it.
    bool hasChanged = false;
    // Counts the changes to this transform and its ancestors (pose or parent): while it stays
    // the same, so does localToWorldMatrix, which renderers keep by it.
    uint64_t changeCount() const { return changeCount_; }
    // For code that wrote the fields Reflect lists (scene files): counts as a change.
    void FieldsWritten() { MarkChanged(); }

    // Watchers are told of changes (see TransformWatcher); each removes itself before it goes.
    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);
    void NotifyWatchers();

private:
    friend class Entik;
    friend class Runtime;
    friend class Scene;

    void MarkChanged();
    std::unique_ptr<Entik> TakeChild(Entik* child);
    void AdoptChild(std::unique_ptr<Entik> child, int index = -1);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<Entik>> children_;
    std::vector<TransformWatcher*> watchers_;
    uint64_t changeCount_ = 0;
    // localToWorldMatrix as of changeCount_ == worldCount_.
    mutable Matrix4x4 world_;
    mutable uint64_t worldCount_ = UINT64_MAX;
};

}  // namespace engine

// Entik's hierarchy walks need a complete Transform, so they live here.
namespace engine {

template <class F> void Entik::VisitHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(this);
    for (size_t i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->entik()->VisitHierarchy(f, includeInactive);
}

template <class T> T* Entik::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    const_cast<Entik*>(this)->VisitHierarchy(
        [&](Entik* e) {
            if (!found) found = e->GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> Entik::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<Entik*>(this)->VisitHierarchy(
        [&](Entik* e) {
            for (auto* t : e->GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T> T* Entik::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* found = t->entik()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T> std::vector<T*> Entik::FindObjectsOfType(bool includeInactive) {
    std::vector<Entik*> roots;
    CollectRoots(roots);
    std::vector<T*> out;
    for (Entik* root : roots)
        for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* Entik::FindObjectOfType(bool includeInactive) {
    std::vector<Entik*> roots;
    CollectRoots(roots);
    for (Entik* root : roots)
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
