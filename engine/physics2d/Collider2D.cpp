/*
 * Implements what 2D colliders share, whatever their shape: property changes, material lookup,
 * bounds and contact queries. Setters store the value and mostly leave the Box2D work to
 * Physics2DWorld by marking the collider dirty and queueing it, so several changes can be handled
 * together at a later sync. Enabling and disabling add the collider to that world and remove it;
 * while it is not registered, changes are only remembered and contact queries answer false.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Box2DSupport.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {
Physics2DWorld& World() { return Runtime::Current().Module<Physics2DWorld>(); }
}  // namespace

Collider2D::~Collider2D() {
    // A collider the world never took (a prefab's template) asks nothing of it: templates go
    // while the runtime is taking its modules down.
    if (!registered_ && !queued_ && !parked_) return;
    // The runtime or its physics module may already be gone, so the world is looked up here
    // without World(). A collider that is only queued or parked still has to be forgotten.
    if (Runtime::HasCurrent())
        if (auto* world = Runtime::Current().FindModule<Physics2DWorld>()) {
            if (registered_) world->RemoveCollider(this);
            world->ForgetCollider(this);
        }
}

void Collider2D::set_offset(Vector2 value) {
    if (!box2d::IsFinite(value)) {
        Log::Error(Describe() + ": the offset must be finite; kept the old one");
        return;
    }
    if (value == offset_) return;
    offset_ = value;
    MarkShapeDirty();
}

void Collider2D::set_isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    MarkShapeDirty();  // new shapes: touching pairs end as collisions and begin as triggers
}

void Collider2D::set_density(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error(Describe() + ": density must be at least 0; kept " + std::to_string(density_));
        return;
    }
    density_ = value;
    // Box2D does not recompute a body's mass when a fixture's density changes, hence the mark on
    // the body below.
    for (b2Fixture* f : fixtures_) f->SetDensity(value);
    if (body_) World().MarkMassDirty(body_);
}

void Collider2D::set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    sharedMaterial_ = std::move(material);  // the next sync hands the new values to the shapes
    // shapeDirty_ stays unset, as a new material changes no geometry.
    if (registered_) World().QueueCollider(this);
}

// The collider's own material wins outright, then the body's, then the default: with 0 on its own
// material and 0.6 on the body's, the result is 0.
float Collider2D::friction() const {
    if (sharedMaterial_) return sharedMaterial_->friction();
    if (Rigidbody2D* body = attachedRigidbody(); body && body->sharedMaterial()) return body->sharedMaterial()->friction();
    return PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::bounciness() const {
    if (sharedMaterial_) return sharedMaterial_->bounciness();
    if (Rigidbody2D* body = attachedRigidbody(); body && body->sharedMaterial()) return body->sharedMaterial()->bounciness();
    return PhysicsMaterial2D::kDefaultBounciness;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!registered_) return nullptr;
    // Once placed, the stored body is the answer, and may be null. Until then the search climbs
    // from this transform to the root and takes the nearest Rigidbody2D whose own body_ is set.
    if (!attachDirty_) return body_;
    // Not placed yet (added this frame): the body it is about to join.
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& component : t->entik()->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->body_) return body;
    return nullptr;
}

// Merges the boxes Box2D keeps for each fixture child, flat at the transform's z. The first box
// replaces the starting value, so the transform's position does not stretch the result: x ranges 1
// to 2 and 4 to 5 give 1 to 5. Without fixtures, a zero-size box at the transform remains.
Bounds Collider2D::bounds() const {
    Bounds out(transform()->position(), Vector3::zero());
    bool first = true;
    for (const b2Fixture* f : fixtures_)
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            const b2AABB& box = f->GetAABB(child);
            Vector3 lo{box.lowerBound.x, box.lowerBound.y, out.center.z};
            Vector3 hi{box.upperBound.x, box.upperBound.y, out.center.z};
            if (first) out.SetMinMax(lo, hi);
            else {
                out.Encapsulate(lo);
                out.Encapsulate(hi);
            }
            first = false;
        }
    return out;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    // Fixtures are tested at their Box2D body's pose, so pending transform changes must reach it
    // first.
    if (registered_) World().SyncTransforms();
    for (const b2Fixture* f : fixtures_)
        if (box2d::FixtureContains(f, point)) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const { return registered_ && World().IsTouching(this, other); }

bool Collider2D::IsTouchingLayers(int layerMask) const { return registered_ && World().IsTouchingLayers(this, layerMask); }

void Collider2D::Reflect(Reflector& r) {
    r("offset", offset_);
    r("isTrigger", isTrigger_);
    r("density", density_);
    r("sharedMaterial", sharedMaterial_);
}

void Collider2D::OnEnable() { World().AddCollider(this); }

void Collider2D::OnDisable() { World().RemoveCollider(this); }

void Collider2D::OnTransformChanged() {
    if (registered_) World().QueueMovedCollider(this);
}

void Collider2D::MarkShapeDirty() {
    // Set even when unregistered, so the change is still on record when the collider joins the
    // world.
    shapeDirty_ = true;
    if (!registered_) return;
    World().QueueCollider(this);
    // New geometry can change the body's mass and centre of mass.
    if (body_) World().MarkMassDirty(body_);
}

std::string Collider2D::Describe() const { return std::string(TypeName()) + " on '" + name() + "'"; }

}  // namespace engine
