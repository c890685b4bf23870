/*
 * Keeps a transform's local position, rotation and scale, and works out world values by going up
 * the parent chain. The setters store a local value and call MarkChanged, which raises a change
 * count here and in the descendants. localToWorldMatrix compares that count with the one it last
 * built for, so a change that skips MarkChanged leaves old matrices in use. Parents own their
 * children, so SetParent moves ownership from the old parent or scene to the new one, and reads
 * the world pose before that link is cut.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// The count rises even when the flag was already set, and the children are always marked too,
// because their cached matrices are built on this one. Three moves with no reader clearing
// hasChanged in between add 3 to the count but tell the watchers once. Flag and count are updated
// first, so a watcher that reads this transform's matrix gets the new pose.
void Transform::MarkChanged() {
    const bool told = hasChanged;
    hasChanged = true;
    ++changeCount_;
    if (!told) NotifyWatchers();
    for (auto& child : children_) child->transform_->MarkChanged();
}

// Adding the same watcher again does nothing, so one change does not call it twice. The pointers
// are not owned.
void Transform::AddWatcher(TransformWatcher* watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end()) watchers_.push_back(watcher);
}

void Transform::RemoveWatcher(TransformWatcher* watcher) { std::erase(watchers_, watcher); }

void Transform::NotifyWatchers() {
    // A watcher may stop watching while told; the list is short.
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnTransformChanged();
}

void Transform::set_localPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::set_localRotation(Quaternion q) {
    // rotation() multiplies these values and returns a root's as it stands, so unit length is kept
    // here.
    localRotation_ = q.normalized();
    MarkChanged();
}

void Transform::set_localScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Kept until this transform or one above it changes: children under one parent, and the
    // many readers of a frame, share the work.
    if (worldCount_ != changeCount_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The parent's matrix goes on the left: a point passes through the local matrix first,
        // then through everything above.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        // worldCount_ starts at UINT64_MAX and changeCount_ at 0, so the first read builds the
        // matrix and stores 0. A move makes the count 1, and the next read builds again.
        worldCount_ = changeCount_;
    }
    return world_;
}

Vector3 Transform::position() const {
    // The local position is expressed in the parent's space, so the parent's matrix alone places
    // it; this transform's own rotation and scale play no part.
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 p) {
    set_localPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::set_rotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse on the left gives the local
    // part back.
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    set_position(p);
    set_rotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 dir = worldPoint - position();
    // Points closer than about 1e-6 units give no usable direction, so the rotation stays as it
    // was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index]->transform_ : nullptr;
}

// With several children of the same name, "a/b" tries each "a" in turn until one has a "b" below
// it. A plain name gives the first match.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string::npos) return child->transform_;
        if (auto* found = child->transform_->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& siblings = parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == entik()) return static_cast<int>(i);
    } else if (Scene* s = entik()->scene_) {
        for (size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i].get() == entik()) return static_cast<int>(i);
    }
    // Also the answer for an entik with neither parent nor scene.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto reorder = [&](std::vector<std::unique_ptr<Entik>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.get() == entik(); });
        if (it == list.end()) return;
        auto owned = std::move(*it);
        list.erase(it);
        // The limit is the size after removal, so the index is the final place: in A, B, C, moving
        // A to 2 (or 9) leaves B, C and gives B, C, A.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, std::move(owned));
    };
    if (parent_) reorder(parent_->children_);
    else if (Scene* s = entik()->scene_) reorder(s->roots_);
}

// A transform counts as its own child here, which lets SetParent refuse a move under itself with
// the same test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::unique_ptr<Entik> Transform::TakeChild(Entik* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            // Ownership is moved out before the erase, which would otherwise destroy the entik
            // along with its slot.
            auto owned = std::move(*it);
            children_.erase(it);
            owned->transform_->parent_ = nullptr;
            owned->transform_->MarkChanged();
            return owned;
        }
    return nullptr;
}

void Transform::AdoptChild(std::unique_ptr<Entik> child, int index) {
    child->transform_->parent_ = this;
    child->transform_->MarkChanged();
    child->scene_ = nullptr;
    if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: cannot move '" + entik()->name() + "' under its own descendant");
        return;
    }
    Entik* self = entik();
    if (newParent && newParent->entik()->IsInWorld() != self->IsInWorld()) {
        Log::Error("Transform.SetParent: '" + self->name() + "' and its new parent are not in the same world; use Instantiate");
        return;
    }
    // Read before TakeChild clears parent_; after that these would return the local values.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Scene* scene = self->scene();
    std::unique_ptr<Entik> owned;
    if (parent_) owned = parent_->TakeChild(self);
    else if (scene) owned = scene->TakeRoot(self);
    if (!owned) {
        Log::Error("Transform.SetParent: '" + self->name() + "' has no owner to move from");
        return;
    }
    if (newParent) {
        newParent->AdoptChild(std::move(owned));
    } else {
        scene->AdoptRoot(std::move(owned));
    }

    // parent_ is up to date by now, so the setters convert the saved world values into the new
    // parent's space.
    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is 0, no local value could restore the world scale, so the world value is stored
        // undivided.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        set_localScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)});
    } else {
        MarkChanged();
    }
    if (self->IsInWorld()) Runtime::Current().RefreshActivation(self);
}

}  // namespace engine

#include "engine/core/Reflector.h"

namespace engine {

// These are the fields themselves, not the setters: whoever writes through them must call
// FieldsWritten afterwards, or cached matrices stay old.
void Transform::Reflect(Reflector& r) {
    r("localPosition", localPosition_);
    r("localRotation", localRotation_);
    r("localScale", localScale_);
}

}  // namespace engine
