#pragma once
// Base of the 2D colliders: offset, trigger flag, density and material, and the link to the
// Box2D fixtures that carry its shapes. A collider belongs to the nearest enabled Rigidbody2D on
// its entik or above it; without one it is static (it never moves by physics, but follows its
// transform when code moves it). Shapes follow the transform's scale.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/ShapeGeometry2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Component, public TransformWatcher {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 value);
    // A trigger reports overlaps (OnTriggerEnter2D...) and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    // Mass per unit area, used when the body computes its mass from its colliders (useAutoMass).
    float density() const { return density_; }
    void set_density(float value);
    // The collider's own material; when unset the body's, then the default (friction 0.4).
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    void set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    float friction() const;
    float bounciness() const;

    // The body this collider moves with, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Collision shapes currently in the world (a polygon may split into several).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    // World-space box around the shapes (zero size when the collider has none).
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = -1) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

protected:
    // Appends this collider's shapes in its own frame, with its offset applied and `scale`
    // (the transform's world scale) multiplied in. Degenerate settings append nothing and log.
    virtual void BuildGeometry(Vector2 scale, std::vector<ShapeGeometry2D>& out) = 0;
    // The shape settings changed: the shapes are rebuilt before the next step or query.
    void MarkShapeDirty();
    // "CircleCollider2D on 'Ball'", for log lines.
    std::string Describe() const;

private:
    friend class Physics2DWorld;

    Vector2 offset_;
    bool isTrigger_ = false;
    float density_ = 1.0f;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial_;

    // Run-time link to the world, managed by Physics2DWorld.
    bool registered_ = false;
    bool queued_ = false;        // in the world's list of colliders to sync
    bool parked_ = false;        // its shapes wait for its body's end in the world's parked list
    uint64_t serial_ = 0;        // registration order: the world syncs in it
    Ref<Transform> watched_;
    bool shapeDirty_ = true;     // rebuild the fixtures at the next sync
    bool attachDirty_ = true;    // look up the owning body again at the next sync
    b2Body* host_ = nullptr;     // the body's b2Body, or this collider's own static b2Body
    bool ownsHost_ = false;
    Rigidbody2D* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Vector2 builtScale_;
    Vector2 builtLocalPosition_;  // pose relative to the host body when built
    float builtLocalAngle_ = 0.0f;
    int builtLayer_ = 0;
    const PhysicsMaterial2D* builtMaterial_ = nullptr;
    int builtMaterialRevision_ = -1;
};

}  // namespace engine
