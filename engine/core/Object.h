#pragma once
// Base of everything that lives in a scene (entiks and components): identity and liveness.
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // Queued for destruction at the end of this frame (or already destroyed).
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

    // Destroyed at the end of the frame; the object still reads as alive until then.
    static void Destroy(Object* object);
    // Destroyed at once; every Ref to it and to its parts reads null immediately.
    static void DestroyImmediate(Object* object);

protected:
    // Cuts every Ref; called by the owner just before the object is deleted.
    void Invalidate();
    void MarkDestroying() { destroying_ = true; }

private:
    friend class Runtime;
    friend class Entik;
    std::shared_ptr<detail::Anchor> anchor_;
    int instanceId_;
    bool destroying_ = false;
};

}  // namespace engine
