/*
 * Keeps a Bullet dynamics world matched to the engine's bodies, colliders and joints. A step pulls
 * changed transforms and settings in, applies drag and requested moves, advances Bullet once, then
 * writes the resulting poses back to the transforms. Dirty flags on the components gather changes
 * until the next sync, which handles bodies, then colliders, then compounds, then joints, because
 * each stage reads what the one before it settled. Bullet places a body at its centre of mass
 * while a Transform marks its origin, so conversions between the two go through centerUsed_. Ray
 * casts can run the same sync first and report hits as colliders.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/physics3d/BulletSupport.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Joint.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

namespace detail {

// The layer collision matrix, asked by Bullet whenever two objects' boxes first overlap.
class LayerPairFilter3D : public btOverlapFilterCallback {
public:
    explicit LayerPairFilter3D(const Physics3DWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Bullet's own groups first: static objects never pair with each other.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        // Both layers must allow the pair. Bullet asks this only when a pair forms, so a later
        // change of layer or matrix has no effect on existing pairs until the object is added
        // again.
        return world_.LayersCollide(LayerOf(a), LayerOf(b));
    }

private:
    // The user index says which type the user pointer holds, so it must be tested before the cast.
    // Contacts of a body use the layer of the Rigidbody's entik for its whole compound, whereas
    // ray casts test the layer of the collider that was hit.
    static int LayerOf(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == bullet::kBody)
            return static_cast<const Rigidbody*>(object->getUserPointer())->entik()->layer();
        if (object->getUserIndex() == bullet::kOwnCollider)
            return static_cast<const Collider*>(object->getUserPointer())->entik()->layer();
        return 0;
    }
    const Physics3DWorld& world_;
};

}  // namespace detail

namespace {

// Bullet casts need a finite segment.
constexpr float kRayLimit = 100000.0f;

// The layer is used as a shift count on a 32-bit mask, so anything outside 0..31 has to be turned
// away before shifting.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
// An invalid layer gives 0, a bit that matches no mask.
int LayerBit(int layer) { return ValidLayer(layer) ? (1 << layer) : 0; }

// A body without colliders still moves; it just has nothing to touch with.
btEmptyShape& NoShape() {
    // One instance serves all bodies without child shapes. Bodies point at it but do not own it.
    static btEmptyShape shape;
    return shape;
}

struct Origin {
    Vector3 position;
    Quaternion rotation;
};

// The body's origin: Bullet's body frame sits at the centre of mass.
Origin OriginOf(const btRigidBody& body, Vector3 centerOfMass) {
    // Steps back from the centre of mass along the body's own axes. With a centre of (0, 1, 0) and
    // an unrotated Bullet frame at (0, 5, 0), the origin is (0, 4, 0).
    btTransform frame = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), bullet::To(-centerOfMass));
    return {bullet::From(frame.getOrigin()), bullet::FromQ(frame.getRotation())};
}

// Volume of the shape's axis-aligned box in its own frame, used only as a weight. A sphere of
// radius 1 counts as 2 * 2 * 2 = 8, the same as a cube of side 2.
float Volume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    return size.x() * size.y() * size.z();
}

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms (4.4 MB)
// from the start. The game's 3D world is mostly still surfaces that rays are cast against, with
// a ragdoll or two touching: a few dozen of each is plenty, and Bullet allocates one by one
// beyond a pool that runs out.
constexpr int kManifoldPool = 64;
constexpr int kAlgorithmPool = 64;

std::unique_ptr<btDefaultCollisionConfiguration> SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

Physics3DWorld::Physics3DWorld()
    : configuration_(SmallPools()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<detail::LayerPairFilter3D>(*this)) {
    // All 32 bits set: each layer collides with every other until IgnoreLayerCollision clears a
    // bit.
    layerMasks_.fill(-1);
    world_->setGravity(bullet::To(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

Physics3DWorld::~Physics3DWorld() {
    // Components still registered (a world torn down before its scenes) lose their links.
    for (Joint* j : joints_) {
        // Joints go first, since a constraint refers to the bodies it links and must leave the
        // world while they still exist.
        DropConstraint(j);
        j->registered_ = false;
    }
    for (Collider* c : colliders_) {
        // Only static colliders and triggers have an object of their own; shapes inside a compound
        // leave the world with their body below.
        if (c->object_) world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
        c->body_ = nullptr;
        c->registered_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        world_->removeRigidBody(rb->body_.get());
        rb->body_.reset();
        rb->compound_.reset();
        rb->colliders_.clear();
    }
    // Destroyed by hand ahead of the other members, because the world holds plain pointers to the
    // dispatcher, broadphase, solver and configuration.
    world_.reset();
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics3DWorld::Simulate(float dt) {
    // A nested call would alter the world while Bullet is iterating over it, so it is dropped;
    // SyncTransforms has the same guard.
    if (stepping_) return;
    // Written as a negated comparison so that a NaN dt is refused along with zero and negative
    // ones.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    // Comes after the sync, so a requested move starts from a pose that already includes any
    // teleport.
    ApplyDragAndMoves(dt);
    stepping_ = true;
    world_->stepSimulation(dt, 0, dt);  // exactly one step of dt
    stepping_ = false;
    WriteBackPoses();
}

void Physics3DWorld::SyncTransforms() {
    if (stepping_) return;
    // Bodies come before colliders because a collider's place is measured from its body. If a body
    // goes from x = 0 to 5 with a child collider 1 unit ahead, the child is now at 6: against the
    // new origin that is still 1, against the old one it would be 6 and the shape would be rebuilt
    // for nothing.
    for (Rigidbody* rb : bodies_) SyncBody(rb);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
    for (Rigidbody* rb : bodies_) {
        // Waits until all colliders are synced, so several colliders joining or leaving one body
        // cost a single rebuild.
        if (rb->shapeDirty_) RebuildCompound(rb);
        // Cleared only now because a collider on the same entik reads the same flag in
        // SyncCollider.
        rb->transform()->hasChanged = false;
    }
    for (Collider* c : colliders_) c->transform()->hasChanged = false;
    // Last, because a rebuilt compound may have a new centre of mass, which the joint frames
    // depend on.
    for (Joint* j : joints_) SyncJoint(j);
}

void Physics3DWorld::SyncBody(Rigidbody* rb) {
    if (rb->entik()->layer() != rb->builtLayer_) rb->shapeDirty_ = true;  // re-added with its new layer
    Transform* t = rb->transform();
    if (!t->hasChanged) return;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
        // The change flag is cleared at the end of the sync, so the message is not repeated until
        // the transform changes again.
        Log::Error("Rigidbody on '" + rb->name() + "': its transform is not a number; the body stays where it was");
        return;
    }
    // The flag can be set although the pose is the one already known, for instance after a change
    // that was undone. Such a body is neither moved nor woken.
    if (p == rb->writtenPosition_ && q == rb->writtenRotation_) return;
    // Moved by code: a teleport, with no velocity from the jump.
    btTransform frame = bullet::Pose(p, q) * btTransform(btQuaternion::getIdentity(), bullet::To(rb->centerUsed_));
    rb->body_->setWorldTransform(frame);
    // Moving the interpolation pose too leaves Bullet no distance between old and new pose to turn
    // into motion.
    rb->body_->setInterpolationWorldTransform(frame);
    rb->body_->activate(true);
    // The broadphase box would otherwise stay at the old place until the next step, and ray casts
    // made before it would miss the body.
    world_->updateSingleAabb(rb->body_.get());
    rb->writtenPosition_ = p;
    rb->writtenRotation_ = q;
}

void Physics3DWorld::SyncCollider(Collider* c) {
    // Must precede the dirty checks below, as this is where a collider may mark its own shape
    // dirty.
    c->RefreshShapeSource();
    Transform* t = c->transform();
    if (t->hasChanged) c->attachDirty_ = true;
    if (c->attachDirty_) {
        c->attachDirty_ = false;
        // Looking for the owner walks up the hierarchy, so it is done only after a move or an
        // explicit mark. A different owner means leaving one compound and joining another, which
        // the rebuild below does.
        if (FindOwningBody(c) != c->body_) c->shapeDirty_ = true;
    }
    Vector3 scale = t->lossyScale();
    if (scale != c->builtScale_) c->shapeDirty_ = true;
    // A trigger under a body has both body_ and its own object, so it is handled as a free object
    // and not as part of the compound.
    bool inCompound = c->body_ && !c->object_;
    // Detects a collider moved relative to its body. One on the body's own transform cannot shift
    // against it and is skipped; for the others the pose in the body's frame is compared with the
    // one used when the shape was built.
    if (!c->shapeDirty_ && inCompound && t != c->body_->transform() && t->hasChanged) {
        Origin origin = OriginOf(*c->body_->body_, c->body_->centerUsed_);
        Quaternion inverse = Quaternion::Inverse(origin.rotation);
        if (inverse * (t->position() - origin.position) != c->builtLocalPosition_ ||
            inverse * t->rotation() != c->builtLocalRotation_)
            c->shapeDirty_ = true;
    }
    if (c->shapeDirty_) {
        // Detaching needs the old body_ to find the compound the shape is in, so it has to run
        // before the new owner is stored.
        DetachShape(c);
        c->body_ = FindOwningBody(c);
        BuildShape(c);
        return;
    }
    if (c->object_ && t->hasChanged) {
        // The centre is scaled first, then rotated, then added to the position. A centre of (1, 0,
        // 0) with scale 2 and a quarter turn about z lands at position + (0, 2, 0).
        Vector3 center = Vector3::Scale(c->ShapeCenter(), scale);
        c->object_->setWorldTransform(bullet::Pose(t->position() + t->rotation() * center, t->rotation()));
        world_->updateSingleAabb(c->object_.get());
    }
    if (c->object_ && c->entik()->layer() != c->builtLayer_) {
        c->builtLayer_ = c->entik()->layer();
        // Layer pairs are filtered only when they form, so the object is taken out and added again
        // to be judged by its new layer.
        world_->removeCollisionObject(c->object_.get());
        AddObject(c);
    }
}

Rigidbody* Physics3DWorld::FindOwningBody(const Collider* collider) const {
    // The search starts at the collider's own entik and the nearest body wins. A Rigidbody that
    // has no Bullet body at the moment is passed over, so the collider joins the next one above
    // it, or becomes static when the root is reached.
    for (Transform* t = collider->transform(); t; t = t->parent())
        for (auto& component : t->entik()->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->body_) return body;
    return nullptr;
}

void Physics3DWorld::DetachShape(Collider* c) {
    // A collider with its own object never touched a compound, even if it has an owner, so only
    // the other branch edits the body and makes it recompute mass and centre.
    if (c->object_) {
        world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    } else if (Rigidbody* rb = c->body_; rb && c->shape_) {
        // The compound holds plain pointers to its children, so the child is removed before the
        // shape is freed below.
        rb->compound_->removeChildShape(c->shape_.get());
        rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), c), rb->colliders_.end());
        rb->shapeDirty_ = true;
    }
    c->shape_.reset();
    c->body_ = nullptr;
    // Left dirty so that the next sync builds the shape again if the collider is still registered.
    c->shapeDirty_ = true;
}

void Physics3DWorld::BuildShape(Collider* c) {
    // Cleared before anything can fail: a collider that yields no shape is not tried again until
    // something marks it dirty.
    c->shapeDirty_ = false;
    Transform* t = c->transform();
    Vector3 scale = t->lossyScale();
    c->builtScale_ = scale;
    c->builtLayer_ = c->entik()->layer();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (!bullet::IsFinite(p) || !bullet::IsFinite(q) || !bullet::IsFinite(scale)) {
        Log::Error(c->Describe() + ": its transform is not a number; it makes no shape");
        return;
    }
    bool inCompound = c->body_ && !c->isTrigger_;
    btCollisionShape* shape = c->CreateShape(scale, inCompound);
    if (!shape) return;
    c->shape_.reset(shape);
    // A ray hit on a compound gives only a child index; bullet::ColliderOf gets from that child
    // back to its collider through this pointer.
    shape->setUserPointer(c);
    Vector3 center = Vector3::Scale(c->ShapeCenter(), scale);

    if (inCompound) {
        Rigidbody* rb = c->body_;
        Origin origin = OriginOf(*rb->body_, rb->centerUsed_);
        Quaternion inverse = Quaternion::Inverse(origin.rotation);
        // Pose relative to the body's origin. It is stored without the centre of mass, so it stays
        // valid when RebuildCompound moves that centre.
        c->builtLocalPosition_ = inverse * (p - origin.position);
        c->builtLocalRotation_ = inverse * q;
        // Children are placed relative to the centre of mass. A collider at local (2, 0, 0) with
        // no centre offset, on a body whose centre is (0.5, 0, 0), goes in at (1.5, 0, 0).
        Vector3 childAt = c->builtLocalPosition_ + c->builtLocalRotation_ * center - rb->centerUsed_;
        rb->compound_->addChildShape(bullet::Pose(childAt, c->builtLocalRotation_), shape);
        rb->colliders_.push_back(c);
        // The new child changes the centre of mass and inertia; SyncTransforms works them out once
        // all colliders are in.
        rb->shapeDirty_ = true;
        return;
    }
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setCollisionShape(shape);
    c->object_->setWorldTransform(bullet::Pose(p + q * center, q));
    c->object_->setUserIndex(bullet::kOwnCollider);
    c->object_->setUserPointer(c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Lets other objects pass through even if a contact is found.
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object_->setCollisionFlags(flags);
    AddObject(c);
}

void Physics3DWorld::AddObject(Collider* c) {
    // Triggers report nothing here, so they need no pairs at all; rays still find them.
    int group = btBroadphaseProxy::StaticFilter;
    // A zero mask fails the group test in LayerPairFilter3D for any partner. Other colliders pair
    // with everything except the static group.
    int mask = c->isTrigger_ ? 0 : (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    world_->addCollisionObject(c->object_.get(), group, mask);
}

void Physics3DWorld::RebuildCompound(Rigidbody* rb) {
    rb->shapeDirty_ = false;
    btRigidBody* body = rb->body_.get();
    btCompoundShape* compound = rb->compound_.get();
    // Read while centerUsed_ still holds the old centre; afterwards the world frame could no
    // longer be turned back into the origin.
    Origin origin = OriginOf(*body, rb->centerUsed_);

    // Centre of mass: as set, or the colliders' centre weighted by the volume of their boxes.
    Vector3 center = rb->customCenterOfMass_.value_or(Vector3::zero());
    // A body without shapes, or whose boxes have no volume, keeps its centre at the origin.
    if (!rb->customCenterOfMass_ && compound->getNumChildShapes() > 0) {
        Vector3 sum;
        float total = 0.0f;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            float v = Volume(*compound->getChildShape(i));
            // Adding the old centre brings the child back to the body's origin frame before
            // weighting. Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3.
            sum += (bullet::From(compound->getChildTransform(i).getOrigin()) + rb->centerUsed_) * v;
            total += v;
        }
        if (total > 0.0f) center = sum / total;
    }
    // Children move back by the shift and the body frame moves forward by it below, so nothing
    // moves in the world. If the centre goes from 0 to 3, a child at 4 is stored at 1, and 3 + 1
    // is 4 again.
    Vector3 shift = center - rb->centerUsed_;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btTransform child = compound->getChildTransform(i);
        child.setOrigin(child.getOrigin() - bullet::To(shift));
        // The box is not recomputed for each child; one call after the loop does it for all.
        compound->updateChildTransform(i, child, false);
    }
    compound->recalculateLocalAabb();
    rb->centerUsed_ = center;

    // Out of the world while shape, mass and flags change: Bullet chooses the collision group,
    // dynamic or static, when the body is added.
    world_->removeRigidBody(body);
    body->setCollisionShape(compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound) : &NoShape());
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb->isKinematic_) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet treats zero mass as infinite, so forces and contacts do not move the body.
        // Without deactivation it cannot fall asleep and miss a move.
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // The test is on the squared length, so an offset up to 1e-6 units counts as centred.
        // Otherwise the compound estimates the inertia from its bounding box.
        if (compound->getNumChildShapes() == 1 && compound->getChildTransform(0).getOrigin().length2() < 1e-12f)
            compound->getChildShape(0)->calculateLocalInertia(rb->mass_, inertia);  // exact for one centred shape
        else if (compound->getNumChildShapes() > 0)
            compound->calculateLocalInertia(rb->mass_, inertia);
        body->setMassProps(rb->mass_, inertia);
        // setActivationState does not leave DISABLE_DEACTIVATION; only the forced call lets a
        // formerly kinematic body sleep again.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    // Bullet multiplies motion along each world axis by these factors, 0 for frozen and 1 for
    // free. FreezePositionX alone gives (0, 1, 1).
    auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
        return btVector3(HasFlag(rb->constraints_, x) ? 0.0f : 1.0f, HasFlag(rb->constraints_, y) ? 0.0f : 1.0f,
                         HasFlag(rb->constraints_, z) ? 0.0f : 1.0f);
    };
    body->setLinearFactor(factor(RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                 RigidbodyConstraints::FreezePositionZ));
    body->setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                  RigidbodyConstraints::FreezeRotationZ));
    body->setDamping(0.0f, 0.0f);  // drag is applied the engine's way before each step
    // Without this flag addRigidBody would give the body the world's gravity whatever useGravity_
    // says.
    if (rb->useGravity_) body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    // Same origin as before, now offset by the new centre, so the transform does not appear to
    // move.
    btTransform frame = bullet::Pose(origin.position, origin.rotation) *
                        btTransform(btQuaternion::getIdentity(), bullet::To(center));
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    rb->builtLayer_ = rb->entik()->layer();
    world_->addRigidBody(body);
    // Bullet stores gravity as a force computed from the current mass, so it is set after the
    // mass. For a body without gravity this also clears the force left from before.
    body->setGravity(rb->useGravity_ ? bullet::To(gravity_) : btVector3(0, 0, 0));
    body->activate(true);
}

void Physics3DWorld::ApplyDragAndMoves(float dt) {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        if (!rb->isKinematic_ && body->isActive()) {
            // Dividing slows the body without ever reversing it, however large the drag. Drag 50
            // with dt 0.02 divides by 1 + 1 and halves the speed.
            if (rb->drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() / (1.0f + rb->drag_ * dt));
            if (rb->angularDrag_ > 0.0f)
                body->setAngularVelocity(body->getAngularVelocity() / (1.0f + rb->angularDrag_ * dt));
        }
        if (!rb->movePosition_ && !rb->moveRotation_) continue;
        Origin origin = OriginOf(*body, rb->centerUsed_);
        // A part that was not requested keeps its current value, so MovePosition alone leaves the
        // rotation as it is.
        btTransform frame = bullet::Pose(rb->movePosition_.value_or(origin.position), rb->moveRotation_.value_or(origin.rotation)) *
                            btTransform(btQuaternion::getIdentity(), bullet::To(rb->centerUsed_));
        body->setWorldTransform(frame);
        // A kinematic body keeps where it was as the step's start, so Bullet gives it the
        // velocity of the move; a dynamic one is simply placed.
        if (!rb->isKinematic_) body->setInterpolationWorldTransform(frame);
        body->activate(true);
        // A request lasts for one step; without a new one the body is not moved again.
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
    }
}

void Physics3DWorld::WriteBackPoses() {
    for (Rigidbody* rb : bodies_) {
        Origin origin = OriginOf(*rb->body_, rb->centerUsed_);
        // Bodies at rest leave their transforms untouched, so nothing that watches for changes is
        // set off.
        if (origin.position == rb->writtenPosition_ && origin.rotation == rb->writtenRotation_) continue;
        WritePose(rb);
    }
}

void Physics3DWorld::WritePose(Rigidbody* rb) {
    if (!rb->body_) return;
    Origin origin = OriginOf(*rb->body_, rb->centerUsed_);
    rb->transform()->SetPositionAndRotation(origin.position, origin.rotation);
    rb->writtenPosition_ = origin.position;
    rb->writtenRotation_ = origin.rotation;
    // The write itself raises the change flags, also on child transforms that hold the body's
    // colliders. Left set, they would look like moves made by code at the next sync.
    rb->transform()->hasChanged = false;
    for (Collider* c : rb->colliders_) c->transform()->hasChanged = false;
}

// ---------------------------------------------------------------------------------------------
// Registration

void Physics3DWorld::AddBody(Rigidbody* rb) {
    if (rb->body_) return;
    Vector3 p = rb->transform()->position();
    Quaternion q = rb->transform()->rotation();
    if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
        Log::Error("Rigidbody on '" + rb->name() + "': its transform is not a number; the body starts at the origin");
        p = {};
        q = Quaternion::identity();
    }
    rb->compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, &NoShape(), btVector3(0, 0, 0));
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->body_->setUserIndex(bullet::kBody);
    rb->body_->setUserPointer(rb);
    rb->centerUsed_ = Vector3::zero();
    rb->body_->setWorldTransform(bullet::Pose(p, q));
    // RemoveBody stores these velocities, so a body taken out and added again carries on moving.
    rb->body_->setLinearVelocity(bullet::To(rb->velocity_));
    rb->body_->setAngularVelocity(bullet::To(rb->angularVelocity_));
    rb->writtenPosition_ = p;
    rb->writtenRotation_ = q;
    // Added before the rebuild because RebuildCompound starts by taking the body out of the world;
    // the rebuild then sets the real mass, flags and gravity.
    world_->addRigidBody(rb->body_.get());
    bodies_.push_back(rb);
    RebuildCompound(rb);
    for (Collider* c : colliders_)
        if (c->transform()->IsChildOf(rb->transform())) {
            // Only a request to look again: a nearer body may still own the collider, which
            // FindOwningBody decides at the next sync.
            c->attachDirty_ = true;
            rb->shapeDirty_ = true;
        }
}

void Physics3DWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->body_) return;
    for (Collider* c : colliders_) {
        if (c->body_ != rb) continue;
        // Only the link to the body is cut; the trigger's object stays in the world. Other
        // colliders give up their shape while the compound still exists.
        if (c->object_) c->body_ = nullptr;  // a trigger keeps its own object
        else DetachShape(c);
        c->attachDirty_ = true;
    }
    btRigidBody* body = rb->body_.get();
    while (body->getNumConstraintRefs() > 0) {
        btTypedConstraint* constraint = body->getConstraintRef(0);
        if (auto* joint = static_cast<Joint*>(constraint->getUserConstraintPtr())) joint->inWorld_ = false;
        world_->removeConstraint(constraint);
    }
    // Read before the Bullet body is destroyed, for AddBody to use later.
    rb->velocity_ = bullet::From(body->getLinearVelocity());
    rb->angularVelocity_ = bullet::From(body->getAngularVelocity());
    world_->removeRigidBody(body);
    rb->body_.reset();
    rb->compound_.reset();
    rb->colliders_.clear();
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

// Nothing is built here. The constraint is made at the next sync, when both bodies have had a
// chance to enter the world.
void Physics3DWorld::AddJoint(Joint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    j->dirty_ = true;
    joints_.push_back(j);
}

void Physics3DWorld::RemoveJoint(Joint* j) {
    if (!j->registered_) return;
    DropConstraint(j);
    // framesSet_ stays as it is, so a joint that is added again keeps the frames it first had.
    j->registered_ = false;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

int Physics3DWorld::constraintCount() const { return world_->getNumConstraints(); }

void Physics3DWorld::DropConstraint(Joint* j) {
    // Out of the world already when a body left first; its btRigidBody may be gone, so only a
    // constraint still in the world is taken out of it.
    if (j->constraint_ && j->inWorld_) world_->removeConstraint(j->constraint_.get());
    j->inWorld_ = false;
    j->constraint_.reset();
    j->builtA_ = j->builtB_ = nullptr;
}

void Physics3DWorld::SyncJoint(Joint* j) {
    Rigidbody* own = j->entik()->GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody();
    btRigidBody* a = own ? own->body_.get() : nullptr;
    btRigidBody* b = other ? other->body_.get() : nullptr;
    // A joint made with a connected body holds nothing once that body is gone; it never falls
    // back to holding its body to the world.
    if (!j->framesSet_) j->connected_ = other != nullptr;
    // Also drops the joint when both ends are the same body, which Bullet cannot constrain.
    if (!a || (j->connected_ && !b) || a == b) {
        DropConstraint(j);
        return;
    }
    Vector3 centerA = own->centerUsed_, centerB = other ? other->centerUsed_ : Vector3::zero();
    // The constraint is kept only while it was made for these same Bullet bodies and centres; a
    // moved centre would leave its frames off by the difference.
    if (j->constraint_ && j->inWorld_ && !j->dirty_ && j->builtA_ == a && j->builtB_ == b &&
        j->builtCenterA_ == centerA && j->builtCenterB_ == centerB)
        return;
    DropConstraint(j);
    j->dirty_ = false;

    // The joint frame is taken from the poses the first time, then kept in each transform's frame.
    Transform* ta = own->transform();
    if (!j->framesSet_) {
        // Both ends describe one world point. With unscaled, unrotated bodies at (0, 2, 0) and (0,
        // 5, 0) and an anchor of (0, 1, 0), the world anchor is (0, 3, 0) and the second body
        // stores (0, -2, 0).
        Vector3 worldAnchor = ta->TransformPoint(j->anchor_);
        // CreateConstraint expects the joint axis as the frame's x axis, hence the rotation from
        // right to axis_.
        Quaternion worldRotation = ta->rotation() * Quaternion::FromToRotation(Vector3::right(), j->axis_);
        j->localPositionA_ = j->anchor_;
        j->localRotationA_ = Quaternion::FromToRotation(Vector3::right(), j->axis_);
        if (other) {
            Transform* tb = other->transform();
            j->localPositionB_ = tb->InverseTransformPoint(worldAnchor);
            j->localRotationB_ = Quaternion::Inverse(tb->rotation()) * worldRotation;
        } else {
            // With no second body the stored frame is already in world space, so neither scale nor
            // centre is applied to it later.
            j->localPositionB_ = worldAnchor;
            j->localRotationB_ = worldRotation;
        }
        j->framesSet_ = true;
    }
    // Bullet's bodies sit at their centre of mass, `centerUsed_` from the transform's origin.
    btTransform frameA = btTransform(btQuaternion::getIdentity(), bullet::To(-centerA)) *
                         bullet::Pose(Vector3::Scale(j->localPositionA_, ta->lossyScale()), j->localRotationA_);
    btTransform frameB = other ? btTransform(btQuaternion::getIdentity(), bullet::To(-centerB)) *
                                     bullet::Pose(Vector3::Scale(j->localPositionB_, other->transform()->lossyScale()),
                                                  j->localRotationB_)
                               : bullet::Pose(j->localPositionB_, j->localRotationB_);
    j->constraint_.reset(j->CreateConstraint(*a, b, frameA, frameB));
    // dirty_ is already cleared, but with no constraint held the check above fails and the next
    // sync tries again.
    if (!j->constraint_) return;
    j->constraint_->setUserConstraintPtr(j);
    // Bullet's argument disables collisions between the linked bodies, so the setting is negated.
    world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
    j->inWorld_ = true;
    j->builtA_ = a;
    j->builtB_ = b;
    j->builtCenterA_ = centerA;
    j->builtCenterB_ = centerB;
    // A sleeping body would not react to the new constraint until something else woke it.
    a->activate(true);
    if (b) b->activate(true);
}

void Physics3DWorld::AddCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->attachDirty_ = true;
    c->shapeDirty_ = true;
    colliders_.push_back(c);
    if (Rigidbody* owner = FindOwningBody(c)) owner->shapeDirty_ = true;  // its mass and centre will change
}

void Physics3DWorld::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    // Must run while the collider still knows its body, so that the body loses the shape and
    // recomputes its mass and centre at the next sync.
    DetachShape(c);
    c->registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void Physics3DWorld::RefreshBody(Rigidbody* rb) {
    // Rebuilds at once instead of at the next sync. A body not in the world needs nothing, since
    // AddBody reads the settings when it enters.
    if (rb->body_) RebuildCompound(rb);
}

// ---------------------------------------------------------------------------------------------
// Settings

void Physics3DWorld::set_gravity(Vector3 value) {
    if (!bullet::IsFinite(value)) {
        Log::Error("Physics: gravity must be a finite vector; kept the old one");
        return;
    }
    gravity_ = value;
    world_->setGravity(bullet::To(value));
    // Bullet only tells the bodies that are awake; sleeping ones must learn it too.
    for (Rigidbody* rb : bodies_)
        if (rb->useGravity_) {
            rb->body_->setGravity(bullet::To(value));
            rb->body_->activate(true);
        }
}

void Physics3DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must lie in 0..31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // Called for both orders to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in
    // mask 3 and bit 3 in mask 5. LayersCollide relies on this and reads one side only.
    auto set = [&](int layer, int other) {
        if (ignore) layerMasks_[layer] &= ~(1 << other);
        else layerMasks_[layer] |= (1 << other);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    ReaddAll();
}

bool Physics3DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // An invalid layer returns false here and in LayersCollide too, so this is not simply the
    // opposite of that method.
    return ValidLayer(layerA) && ValidLayer(layerB) && !LayersCollide(layerA, layerB);
}

bool Physics3DWorld::LayersCollide(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) && (layerMasks_[layerA] & (1 << layerB)) != 0;
}

void Physics3DWorld::ReaddAll() {
    // Pairs are filtered when they form: re-adding everything lets them form again.
    for (Rigidbody* rb : bodies_) {
        world_->removeRigidBody(rb->body_.get());
        world_->addRigidBody(rb->body_.get());
        rb->body_->setGravity(rb->useGravity_ ? bullet::To(gravity_) : btVector3(0, 0, 0));
        rb->body_->activate(true);
    }
    for (Collider* c : colliders_)
        if (c->object_) {
            world_->removeCollisionObject(c->object_.get());
            AddObject(c);
        }
}

// ---------------------------------------------------------------------------------------------
// Ray casts

bool Physics3DWorld::Accepts(const Collider* c, int layerMask, QueryTriggerInteraction triggers) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    // A collider on layer 4 has the bit 16, so a mask of 20 (16 + 4) accepts it and a mask of 4
    // does not.
    if ((layerMask & LayerBit(c->entik()->layer())) == 0) return false;
    if (c->isTrigger()) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

RaycastHit Physics3DWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Gathers every hit and takes the first, which is the nearest because the list comes back
    // sorted. A miss gives a default RaycastHit.
    auto hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> Physics3DWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (autoSyncTransforms) SyncTransforms();
    std::vector<RaycastHit> hits;
    Vector3 d = ray.direction.normalized();
    float length = std::min(maxDistance, kRayLimit);
    // The negated comparison also catches a NaN distance, which std::min passes through. An
    // infinite one has been cut to kRayLimit.
    if (!bullet::IsFinite(ray.origin) || d == Vector3::zero() || !(length > 0.0f)) return hits;
    btVector3 from = bullet::To(ray.origin), to = bullet::To(ray.origin + d * length);

    // Every acceptable collider on the segment, its nearest hit each (a body's compound may
    // be met once per collider).
    struct Collector : btCollisionWorld::RayResultCallback {
        const Physics3DWorld* world;
        int mask;
        QueryTriggerInteraction triggers;
        btVector3 from, to;
        float length;
        std::vector<RaycastHit>* out;
        // Runs parallel to `out`: entry i is the ray fraction of hit i.
        std::vector<float> fractions;
        // Bullet's default test would drop triggers, whose mask is 0. Accepts does the filtering
        // instead, by engine layer and trigger setting.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet puts the child index in this field, for a mesh the triangle
            // index. ColliderOf uses it only for bodies, and hit.triangleIndex below is filled
            // only for colliders with their own object.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = bullet::ColliderOf(r.m_collisionObject, index);
            // Bullet shortens the ray to the returned fraction. Returning the unchanged value
            // keeps the full length, so a refused collider does not hide those behind it.
            if (!world->Accepts(c, mask, triggers)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (normal.length2() > 0.0f) normal.normalize();
            RaycastHit hit;
            hit.collider = c;
            hit.point = bullet::From(from.lerp(to, r.m_hitFraction));
            hit.normal = bullet::From(normal);
            // The fraction runs from 0 to 1 along the segment: 0.25 of a 40 unit ray is a distance
            // of 10.
            hit.distance = r.m_hitFraction * length;
            hit.triangleIndex = r.m_collisionObject->getUserIndex() == bullet::kOwnCollider ? index : -1;
            for (size_t i = 0; i < out->size(); ++i)
                if ((*out)[i].collider.get() == c) {
                    // One collider can be met several times, for instance through several
                    // triangles of a mesh, and in no set order, so a nearer hit replaces the
                    // stored one.
                    if (r.m_hitFraction < fractions[i]) {
                        (*out)[i] = hit;
                        fractions[i] = r.m_hitFraction;
                    }
                    return m_closestHitFraction;
                }
            out->push_back(hit);
            fractions.push_back(r.m_hitFraction);
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep going: every collider on the segment
        }
    } collector;
    collector.world = this;
    collector.mask = layerMask;
    collector.triggers = triggers;
    collector.from = from;
    collector.to = to;
    collector.length = length;
    collector.out = &hits;
    world_->rayTest(from, to, collector);
    // Bullet reports hits in the order of its own traversal. The stable sort puts the nearest
    // first and leaves equal distances in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
