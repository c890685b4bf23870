/*
 * Holds what the 3D colliders share: the dirty flag that asks for a new shape, registration with
 * the physics world, and queries against one collider. A collider's shape lives either in its own
 * collision object or as a child of a body's compound, and WorldFrame hides that difference from
 * bounds and Raycast. Both sync the world first, so they see transforms moved since the last step.
 */
#include "engine/physics3d/Collider.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/physics3d/BulletSupport.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {
namespace {
Physics3DWorld& World() { return Runtime::Current().Module<Physics3DWorld>(); }
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // FindModule is used here because the runtime or its physics world may already be gone. The
    // world clears registered_ when it is destroyed first.
    if (registered_ && Runtime::HasCurrent())
        if (auto* world = Runtime::Current().FindModule<Physics3DWorld>()) world->RemoveCollider(this);
}

void Collider::set_isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    // A trigger has its own object while a solid collider may join a compound, so the switch needs
    // a full rebuild.
    MarkShapeDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!registered_) return nullptr;
    // body_ is current only while attachDirty_ is clear. Otherwise the parents are walked as the
    // world will do at its next sync, without storing the result.
    if (!attachDirty_) return body_;
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& component : t->entik()->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->body_) return body;
    return nullptr;
}

bool Collider::WorldFrame(const btCollisionObject** object, btTransform* frame) const {
    if (!shape_) return false;
    if (object_) {
        *object = object_.get();
        *frame = object_->getWorldTransform();
        return true;
    }
    if (!body_ || !body_->body_ || !body_->compound_) return false;
    // The compound knows its children by shape pointer, and their indices shift as others leave,
    // so the child is searched for. Its world frame is the body's pose times the child's.
    for (int i = 0; i < body_->compound_->getNumChildShapes(); ++i)
        if (body_->compound_->getChildShape(i) == shape_.get()) {
            *object = body_->body_.get();
            *frame = body_->body_->getWorldTransform() * body_->compound_->getChildTransform(i);
            return true;
        }
    return false;
}

Bounds Collider::bounds() const {
    if (registered_) World().SyncTransforms();
    const btCollisionObject* object = nullptr;
    btTransform frame;
    if (!WorldFrame(&object, &frame)) return Bounds(transform()->position(), {});
    btVector3 lo, hi;
    shape_->getAabb(frame, lo, hi);
    Bounds out;
    out.SetMinMax(bullet::From(lo), bullet::From(hi));
    return out;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    hit = {};
    if (!registered_) return false;
    World().SyncTransforms();
    const btCollisionObject* object = nullptr;
    btTransform frame;
    if (!WorldFrame(&object, &frame)) return false;
    Vector3 d = ray.direction.normalized();
    float length = std::min(maxDistance, 100000.0f);
    // Refuses a zero direction and a length that is zero, negative or not a number.
    if (d == Vector3::zero() || !(length > 0.0f)) return false;
    btVector3 from = bullet::To(ray.origin), to = bullet::To(ray.origin + d * length);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), shape_.get(), frame, result);
    if (!result.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.point = bullet::From(result.m_hitPointWorld);
    btVector3 n = result.m_hitNormalWorld;
    if (n.length2() > 0.0f) n.normalize();
    hit.normal = bullet::From(n);
    // The fraction runs over the clamped length: 0.25 of a 10 unit cast is a distance of 2.5.
    hit.distance = result.m_closestHitFraction * length;
    return true;
}

void Collider::Reflect(Reflector& r) { r("isTrigger", isTrigger_); }

void Collider::OnEnable() { World().AddCollider(this); }

void Collider::OnDisable() { World().RemoveCollider(this); }

void Collider::MarkShapeDirty() { shapeDirty_ = true; }

std::string Collider::Describe() const { return std::string(TypeName()) + " on '" + name() + "'"; }

}  // namespace engine
