#pragma once
// Base of the 3D colliders. A collider belongs to the nearest Rigidbody on its entik or above
// it, whose compound shape it joins; without one (or as a trigger) it is an object of its own
// that stays where its transform puts it. Shapes follow the transform's scale.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class Physics3DWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger is found by ray casts (unless they skip triggers) but never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    Rigidbody* attachedRigidbody() const;
    // World box around the shape (zero size without one).
    Bounds bounds() const;
    bool hasShape() const { return shape_ != nullptr; }
    // Casts against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the collider's frame with the transform's world scale applied; null (with
    // a log line) when the settings make none. On a body every shape must be convex.
    virtual btCollisionShape* CreateShape(Vector3 scale, bool mustBeConvex) = 0;
    // Where the shape sits in the collider's frame, before scaling.
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // Called before each sync with the world: a collider whose shape follows another object
    // (a mesh changed at run time) marks itself dirty here.
    virtual void RefreshShapeSource() {}
    void MarkShapeDirty();
    std::string Describe() const;

private:
    friend class Physics3DWorld;

    // The object the shape is part of and the shape's world frame; false outside the world.
    bool WorldFrame(const btCollisionObject** object, btTransform* frame) const;

    bool isTrigger_ = false;

    // Run-time link to the world, managed by Physics3DWorld.
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool attachDirty_ = true;
    Rigidbody* body_ = nullptr;                   // the body whose compound holds the shape
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;   // own object: static colliders and triggers
    Vector3 builtScale_;
    Vector3 builtLocalPosition_;                  // relative to the body's origin
    Quaternion builtLocalRotation_;
    int builtLayer_ = 0;
};

}  // namespace engine
