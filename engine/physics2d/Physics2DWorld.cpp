/*
 * Runs Box2D for one runtime and keeps it in step with the transforms. Components register through
 * AddBody and AddCollider, and later changes queue them on dirty lists that SyncTransforms works
 * off before a step or query. Simulate then applies requested moves, steps Box2D, writes the new
 * poses back to the transforms and dispatches contact callbacks, in that order. Bodies and
 * colliders hold raw pointers to their Box2D objects, so the code that destroys such an object
 * must also clear the pointers and queue entries. Queries search Box2D's broad phase first and
 * test the exact shape afterwards.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Box2DSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactTracker2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace detail {

// The layer collision matrix, asked by Box2D whenever two shapes' boxes first overlap.
class LayerContactFilter2D : public b2ContactFilter {
public:
    explicit LayerContactFilter2D(const Physics2DWorld& world) : world_(world) {}
    // Overriding this replaces Box2D's own category and mask test. Box2D asks again for existing
    // contacts after a fixture's Refilter, which is how a changed layer or matrix takes effect.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = box2d::ColliderOf(a);
        Collider2D* cb = box2d::ColliderOf(b);
        return ca && cb && world_.LayersCollide(ca->entik()->layer(), cb->entik()->layer());
    }

private:
    const Physics2DWorld& world_;
};

}  // namespace detail

namespace {

// Box2D casts need a finite segment; nothing in a stage lies this far away.
constexpr float kRayLimit = 100000.0f;
// Below this a convex piece is a sliver that Box2D could not use (its asserts are live).
constexpr float kMinPieceArea = b2_linearSlop * b2_linearSlop;

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
// A layer outside 0..31 gives 0, which matches no mask, and avoids an undefined shift. Layer 5
// gives 32.
int LayerBit(int layer) { return ValidLayer(layer) ? (1 << layer) : 0; }

// Lets a lambda serve as Box2D's query callback. Returning true goes on to the next fixture, false
// ends the query.
template <class F> class QueryLambda : public b2QueryCallback {
public:
    explicit QueryLambda(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

private:
    F f_;
};

// Lets a lambda serve as Box2D's ray callback. Its return value steers the cast: -1 passes over
// the fixture, 1 goes on with the ray at full length.
template <class F> class RayLambda : public b2RayCastCallback {
public:
    explicit RayLambda(F f) : f_(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

private:
    F f_;
};

// Reports the fixtures whose broad-phase boxes overlap the given box. Those boxes are larger than
// the shapes, so callers must still test the shape itself.
template <class F> void QueryBox(b2World& world, Vector2 lo, Vector2 hi, F f) {
    QueryLambda<F> callback(std::move(f));
    b2AABB box;
    box.lowerBound = box2d::To(lo);
    box.upperBound = box2d::To(hi);
    world.QueryAABB(&callback, box);
}

// Box2D's polygon checks (weld close points, take the hull, refuse a flat result) done first,
// so a bad piece is dropped instead of tripping an assert inside Box2D.
bool MakePolygon(const std::vector<Vector2>& points, float radius, b2PolygonShape& shape) {
    // Points closer together than this count as one; the first of them is kept.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> welded;
    for (const Vector2& p : points) {
        if (!box2d::IsFinite(p)) return false;
        b2Vec2 v = box2d::To(p);
        bool unique = std::none_of(welded.begin(), welded.end(),
                                   [&](const b2Vec2& w) { return b2DistanceSquared(v, w) < weld * weld; });
        if (unique) welded.push_back(v);
    }
    if (welded.size() < 3) return false;
    // Monotone chain hull, counter-clockwise, without collinear points.
    std::sort(welded.begin(), welded.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The lower and upper chains are built in one array, which needs room for up to twice the
    // points while both passes push and pop.
    std::vector<b2Vec2> hull(2 * welded.size());
    size_t k = 0;
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
    // First pass, left to right, for the lower chain. A cross product of 0 or less means the
    // middle point lies on the line or turns clockwise, so it is dropped. The points (0,0),
    // (0.5,0), (1,0), (1,1) and (0,1) end up as the four corners, without (0.5,0).
    for (size_t i = 0; i < welded.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], welded[i]) <= 0.0f) --k;
        hull[k++] = welded[i];
    }
    // Second pass, right to left, for the upper chain. The bound t stops it from popping points of
    // the finished lower chain.
    for (size_t i = welded.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], welded[i]) <= 0.0f) --k;
        hull[k++] = welded[i];
    }
    // The second pass ends on the point the first one began with, so the last entry is a repeat.
    hull.resize(k - 1);
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return false;
    float area = 0.0f;
    // The sum is twice the area, and positive because the hull runs counter-clockwise: a unit
    // square gives 2, hence the half below.
    for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    if (0.5f * area <= kMinPieceArea) return false;
    shape.Set(hull.data(), static_cast<int32>(hull.size()));
    // Set leaves the radius alone. A polygon without rounding gets Box2D's usual thin skin.
    shape.m_radius = radius > 0.0f ? radius : b2_polygonRadius;
    return true;
}

// Box2D leaves sleeping bodies asleep when what holds them moves or goes away.
// Shapes given to the broad phase in the order of a curve that fills the plane (Morton order):
// each part of its tree then covers one compact area. Given along a stroke that crosses itself
// again and again, they build a tree whose parts all overlap, and the pairing of a new body's
// thousands of shapes on its first step costs several times as much.
constexpr size_t kSpatialOrderFrom = 64;

// Moves bit n of the low 16 bits to bit 2n, leaving gaps for the other coordinate: binary 1011
// (11) becomes 1000101 (69).
uint32_t SpreadBits(uint32_t v) {
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

// The mean of the points is close enough here, since it serves to order the shapes and not to
// place them.
Vector2 CentreOf(const ShapeGeometry2D& g) {
    if (g.kind == ShapeGeometry2D::Kind::Circle || g.points.empty()) return g.center;
    Vector2 sum;
    for (Vector2 p : g.points) sum = sum + p;
    return sum / static_cast<float>(g.points.size());
}

// Reorders the shapes by the Morton code of their centres. The order of the list carries no
// meaning to the physics result's owner, the collider, which keeps all its fixtures in one list.
void SortBySpace(std::vector<ShapeGeometry2D>& geometry) {
    std::vector<Vector2> centres;
    centres.reserve(geometry.size());
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const ShapeGeometry2D& g : geometry) {
        Vector2 c = CentreOf(g);
        // A centre that is not finite could not be turned into a cell number, so it is sorted as
        // if at the origin; BuildFixtures judges the shape itself later.
        if (!box2d::IsFinite(c)) c = {};
        centres.push_back(c);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // One span for both axes keeps the cells square. The lower bound avoids a division by zero
    // when all centres coincide.
    float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // (Morton code, index)
    keys.reserve(geometry.size());
    for (uint32_t i = 0; i < centres.size(); ++i) {
        // Maps a coordinate to 0..65535: with the low edge at 0 and a span of 10, a centre at 5
        // falls in cell 32767.
        auto cell = [&](float v, float from) { return static_cast<uint32_t>((v - from) / span * 65535.0f); };
        keys.emplace_back(SpreadBits(cell(centres[i].x, lo.x)) | SpreadBits(cell(centres[i].y, lo.y)) << 1, i);
    }
    // The index is the second part of the key, so shapes in the same cell keep their order and the
    // result is repeatable.
    std::sort(keys.begin(), keys.end());
    std::vector<ShapeGeometry2D> sorted;
    sorted.reserve(geometry.size());
    for (const auto& [key, i] : keys) sorted.push_back(std::move(geometry[i]));
    geometry = std::move(sorted);
}

// Wakes the body and those it has a contact with. Box2D keeps contacts for shapes whose boxes
// merely overlap, so close neighbours wake too. Call it before shapes or a body are removed,
// because the contact list goes with them.
void WakeTouching(b2Body* body) {
    body->SetAwake(true);
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

// The collider's material comes first, then its body's, then a shared default. The default is one
// static object, so its address can be compared in UpdateMaterial like that of any other material.
const PhysicsMaterial2D& EffectiveMaterial(const Collider2D* collider) {
    static const PhysicsMaterial2D kDefault;
    if (collider->sharedMaterial()) return *collider->sharedMaterial();
    if (Rigidbody2D* body = collider->attachedRigidbody(); body && body->sharedMaterial()) return *body->sharedMaterial();
    return kDefault;
}

}  // namespace

// One collider found by a query. Distance runs along the ray in world units and is 0 for point
// queries; the normal stays zero where a query has none to give.
struct Physics2DWorld::Candidate {
    Collider2D* collider;
    Vector2 point;
    Vector2 normal;
    float distance;
};

Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<detail::ContactTracker2D>()),
      filter_(std::make_unique<detail::LayerContactFilter2D>(*this)) {
    // All bits set: at the start each layer collides with each other layer and with itself.
    layerMasks_.fill(-1);
    world_->SetContactListener(contacts_.get());
    world_->SetContactFilter(filter_.get());
    b2BodyDef ground;
    // A body without shapes at the origin. It collides with nothing and serves as the fixed end of
    // the freeze joints.
    ground_ = world_->CreateBody(&ground);
}

Physics2DWorld::~Physics2DWorld() {
    // Components still registered (a world torn down before its scenes) lose their links.
    for (Rigidbody2D* body : bodies_) {
        if (Transform* t = body->watched_.get()) t->RemoveWatcher(body);
        body->watched_ = {};
        body->queued_ = false;
        // The Box2D objects are not destroyed one by one: the pointers are cleared here and the
        // objects go with the b2World below.
        body->body_ = nullptr;
        body->freezeJoint_ = nullptr;
        body->colliders_.clear();
    }
    for (Collider2D* c : colliders_) {
        if (Transform* t = c->watched_.get()) t->RemoveWatcher(c);
        c->watched_ = {};
        c->queued_ = false;
        c->host_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->registered_ = false;
    }
    // Destroyed explicitly, while the contact listener and the filter it points to still exist.
    world_.reset();
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics2DWorld::Simulate(float dt) {
    // Box2D cannot be stepped from within its own step, and a step during dispatch would change
    // the pairs being reported.
    if (stepping_ || contacts_->dispatching()) {
        Log::Error("Physics2D: a step was asked for from inside a contact callback; ignored");
        return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Transforms come first: ApplyMoves works out its velocities from the body's position, which
    // must already include any teleport by code.
    SyncTransforms();
    ApplyMoves(dt);
    // While this is set, SyncTransforms returns at once and queries read the world as it stands.
    stepping_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    // Before the poses are written back, so that a kinematic body's exact landing point is what
    // reaches its transform.
    FinishMoves();
    StopBodiesOutOfTheWorld();
    WriteBackPoses();
    // After the write-back, so handlers see the transforms where the step has put them.
    contacts_->Dispatch();
    if (!leftTheWorld_.empty()) {
        // Taken out of the member first, since a handler may run another step that fills the list
        // again. A body that was destroyed or brought back in the meantime is skipped.
        auto left = std::move(leftTheWorld_);
        leftTheWorld_.clear();
        for (auto& rb : left)
            if (Rigidbody2D* body = rb.get(); body && body->outOfWorld_) body->leftTheWorld_.Invoke();
    }
}

void Physics2DWorld::StopBodiesOutOfTheWorld() {
    // How far beyond every static and kinematic shape a body counts as fallen out of the world.
    constexpr float kFarOutside = 100.0f;
    b2AABB world;
    bool any = false;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        // Dynamic bodies do not define the world, or one falling body would stretch the limits as
        // it goes. Disabled bodies are left out because they have no boxes in the broad phase.
        if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // The first box is copied because there is nothing yet to combine it with.
                if (any) {
                    world.Combine(f->GetAABB(child));
                } else {
                    world = f->GetAABB(child);
                    any = true;
                }
            }
    }
    if (!any) return;  // nothing stays put: there is no world to fall out of
    const b2Vec2 margin(kFarOutside, kFarOutside);
    // If the fixed shapes span x from -50 to 50, a body counts as outside below -150 or above 150.
    world.lowerBound -= margin;
    world.upperBound += margin;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // Bodies already stopped are not reported twice. Sleeping bodies have not moved since they
        // were last checked awake.
        if (!body || rb->outOfWorld_ || body->GetType() != b2_dynamicBody || !body->IsAwake()) continue;
        b2Vec2 at = body->GetWorldCenter();
        if (at.x >= world.lowerBound.x && at.x <= world.upperBound.x && at.y >= world.lowerBound.y &&
            at.y <= world.upperBound.y)
            continue;
        // Out of the broad phase altogether: bodies stopped at the same depth would otherwise
        // keep their overlapping shapes paired for ever.
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0.0f);
        // Disabling ends the body's contacts, and their exit events go out in this same step's
        // dispatch. The body stays disabled until SyncBody sees its transform moved by code.
        body->SetEnabled(false);
        rb->outOfWorld_ = true;
        if (!rb->leftTheWorld_.empty()) leftTheWorld_.emplace_back(rb);
    }
}

// Brings Box2D up to date with queued changes, bodies before colliders, because shapes are placed
// relative to their body's pose. It does nothing during a step.
void Physics2DWorld::SyncTransforms() {
    if (stepping_) return;
    // Parked shapes whose body is still here must go now, or they would take part in the coming
    // step or query.
    if (!parked_.empty()) DestroyParked(nullptr);
    // Must run before the test for empty lists, as an edited material queues colliders.
    CheckMaterials();
    if (dirtyBodies_.empty() && dirtyColliders_.empty()) return;
    // In registration order, as a walk over every body and collider meets them.
    auto bySerial = [](const auto* a, const auto* b) { return a->serial_ < b->serial_; };
    std::sort(dirtyBodies_.begin(), dirtyBodies_.end(), bySerial);
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end(), bySerial);
    // Rebuilt colliders may append bodies to the list below. Those come for their mass alone, so
    // the pose pass covers just the bodies queued before it.
    const size_t bodies = dirtyBodies_.size();
    for (size_t i = 0; i < bodies; ++i) SyncBody(dirtyBodies_[i]);
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) SyncCollider(dirtyColliders_[i]);
    // Masses once every shape is in place (rebuilt colliders queued their bodies for it).
    for (Rigidbody2D* body : dirtyBodies_) {
        if (body->massDirty_) ApplyMass(body);
        // Cleared at the end and not while syncing, because a body and several colliders may share
        // one transform and each has to see the flag.
        body->transform()->hasChanged = false;
        body->queued_ = false;
    }
    for (Collider2D* c : dirtyColliders_) {
        c->transform()->hasChanged = false;
        c->queued_ = false;
    }
    dirtyBodies_.clear();
    dirtyColliders_.clear();
}

// The flag keeps a collider from being listed twice. It stays set until the sync has finished or
// the collider is removed.
void Physics2DWorld::QueueCollider(Collider2D* c) {
    if (c->queued_ || !c->registered_) return;
    c->queued_ = true;
    dirtyColliders_.push_back(c);
}

// A body without a b2Body has nothing to sync; AddBody queues it once it has one.
void Physics2DWorld::QueueBody(Rigidbody2D* rb) {
    if (rb->queued_ || !rb->body_) return;
    rb->queued_ = true;
    dirtyBodies_.push_back(rb);
}

void Physics2DWorld::MarkMassDirty(Rigidbody2D* rb) {
    rb->massDirty_ = true;
    QueueBody(rb);
}

// When WritePose moves a body's transform, its own colliders move along and need no sync.
// Colliders that belong to another body or to none are still queued.
void Physics2DWorld::QueueMovedCollider(Collider2D* c) {
    if (writing_ && c->body_ == writing_) return;
    QueueCollider(c);
}

// The world's own write is no news for the body being written. Another body whose transform moves
// because of it is queued like one moved by code.
void Physics2DWorld::QueueMovedBody(Rigidbody2D* rb) {
    if (rb != writing_) QueueBody(rb);
}

void Physics2DWorld::CheckMaterials() {
    bool edited = false;
    // Entries whose material is gone are erased. For the rest a changed revision is noted, so one
    // edit is acted on once.
    std::erase_if(materials_, [&](MaterialSeen& seen) {
        auto material = seen.material.lock();
        if (!material) return true;
        if (material->revision() != seen.revision) {
            seen.revision = material->revision();
            edited = true;
        }
        return false;
    });
    // All colliders are queued, whichever material they use; UpdateMaterial leaves those with an
    // unchanged one alone.
    if (edited)
        for (Collider2D* c : colliders_) QueueCollider(c);
}

// Starts watching the material the collider uses, looked up in the same order as in
// EffectiveMaterial. The list holds it weakly, so watching does not keep it alive.
void Physics2DWorld::NoteMaterial(const Collider2D* c) {
    const std::shared_ptr<PhysicsMaterial2D>* material = &c->sharedMaterial();
    if (!*material)
        if (Rigidbody2D* body = c->attachedRigidbody()) material = &body->sharedMaterial();
    if (!*material) return;  // the default material never changes
    for (const MaterialSeen& seen : materials_)
        if (seen.material.lock() == *material) return;
    materials_.push_back({*material, (*material)->revision()});
}

void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    Transform* t = rb->transform();
    if (t->hasChanged) {
        box2d::Pose2D pose = box2d::ReadPose(*t);
        if (!box2d::IsFinite(pose.position) || !std::isfinite(pose.angle)) {
            Log::Error("Rigidbody2D on '" + rb->name() + "': its transform is not a number; the body stays where it was");
        } else {
            b2Vec2 at = body->GetPosition();
            // Compared as a wrapped difference, since the body counts full turns and the transform
            // may not. A body at 370 degrees whose transform reads 30 differs by -340, wrapped to
            // 20, and goes to 390.
            float turn = box2d::WrapAngle(pose.angle - body->GetAngle());
            if (pose.position.x != at.x || pose.position.y != at.y || turn != 0.0f) {
                // Moved by code: a teleport. The angle keeps its running total, as Box2D's does.
                float angle = body->GetAngle() + turn;
                // Moving the transform is what brings a body back after it left the world. It is
                // enabled again only if it is meant to be simulated.
                if (rb->outOfWorld_) {
                    rb->outOfWorld_ = false;
                    body->SetEnabled(rb->simulated_);
                }
                body->SetTransform(box2d::To(pose.position), angle);
                WakeTouching(body);
                // Recorded as already written, so WriteBackPoses does not send the same pose back
                // unless the step changes it.
                rb->writtenPosition_ = pose.position;
                rb->writtenAngle_ = angle;
                // The joint is anchored where the body used to be and would pull it back there.
                if (rb->freezeJoint_) rb->freezeDirty_ = true;
            }
        }
    }
    if (rb->freezeDirty_) RebuildFreezeJoint(rb);
}

// Finds the cheapest update that will do: a rebuild if owner, scale or place on the body changed,
// otherwise a move of the own static body, a refilter for a new layer and new material values.
void Physics2DWorld::SyncCollider(Collider2D* c) {
    Transform* t = c->transform();
    if (t->hasChanged) c->attachDirty_ = true;  // it may have a new parent
    if (c->attachDirty_) {
        c->attachDirty_ = false;
        Rigidbody2D* owner = FindOwningBody(c);
        // No owner and no static body of its own means that nothing has been built for this
        // collider yet, or that it was detached.
        if (owner != c->body_ || (!owner && !c->ownsHost_)) c->shapeDirty_ = true;
    }
    Vector2 scale = t->lossyScale().xy();
    if (scale != c->builtScale_) c->shapeDirty_ = true;
    if (!c->shapeDirty_ && c->body_ && t != c->body_->transform() && t->hasChanged) {
        // A collider below its body: rebuild only if it moved relative to the body.
        box2d::Pose2D pose = box2d::ReadPose(*t);
        b2Body* host = c->host_;
        // Turns the world offset back into the body's frame: a body at (2, 0) turned 90 degrees
        // with a collider at (2, 3) gives (0, 3), turned back to (3, 0).
        Vector2 local = box2d::Rotate(pose.position - box2d::From(host->GetPosition()), -host->GetAngle());
        float angle = box2d::WrapAngle(pose.angle - host->GetAngle());
        if (local != c->builtLocalPosition_ || angle != c->builtLocalAngle_) c->shapeDirty_ = true;
    }
    // A rebuild reads layer, material and pose afresh, so the smaller updates below are skipped.
    if (c->shapeDirty_) {
        DetachFixtures(c);
        c->body_ = FindOwningBody(c);
        BuildFixtures(c);
        return;
    }
    // A static collider that moved keeps its shapes; its body is moved as a whole. Neighbours are
    // woken so that they react to the new position.
    if (c->ownsHost_ && t->hasChanged) {
        box2d::Pose2D pose = box2d::ReadPose(*t);
        if (box2d::IsFinite(pose.position) && std::isfinite(pose.angle)) {
            b2Vec2 at = c->host_->GetPosition();
            if (pose.position.x != at.x || pose.position.y != at.y || pose.angle != c->host_->GetAngle()) {
                c->host_->SetTransform(box2d::To(pose.position), pose.angle);
                WakeTouching(c->host_);
            }
        }
    }
    if (c->entik()->layer() != c->builtLayer_) {
        c->builtLayer_ = c->entik()->layer();
        // Contacts made under the old layer would otherwise last until the shapes part.
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    UpdateMaterial(c);
}

// Walks up from the collider's own transform and returns the first Rigidbody2D that has a b2Body.
// One that is not registered has none, so the search passes over it to the next one up.
Rigidbody2D* Physics2DWorld::FindOwningBody(const Collider2D* collider) const {
    for (Transform* t = collider->transform(); t; t = t->parent())
        for (auto& component : t->entik()->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->body_) return body;
    return nullptr;
}

// Takes a collider out of Box2D and leaves it ready for BuildFixtures: no host, no owner and
// marked dirty. The owner's mass is computed again at the next sync.
void Physics2DWorld::DetachFixtures(Collider2D* c) {
    if (c->host_ && !c->fixtures_.empty()) {
        WakeTouching(c->host_);
        Rigidbody2D* body = c->body_;
        // The body's entik is being destroyed, so the body will soon go with all its shapes.
        // Parking them until then saves removing each one singly; RemoveBody drops them with the
        // body.
        if (body && body->body_ == c->host_ && body->entik()->IsDestroying()) {
            parked_.push_back({c, c->host_, std::move(c->fixtures_)});
            c->parked_ = true;
        } else {
            DestroyFixtures(c->host_, c->fixtures_);
        }
    }
    c->fixtures_.clear();
    if (Rigidbody2D* body = c->body_) {
        auto& list = body->colliders_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        MarkMassDirty(body);
    }
    // The static body was made for this collider alone and goes with it.
    if (c->ownsHost_ && c->host_) world_->DestroyBody(c->host_);
    c->host_ = nullptr;
    c->ownsHost_ = false;
    c->body_ = nullptr;
    c->shapeDirty_ = true;
}

void Physics2DWorld::DestroyFixtures(b2Body* host, const std::vector<b2Fixture*>& fixtures) {
    // Box2D recomputes a body's mass over all its shapes after every removal; with every
    // density at 0 that is a quick walk, and ApplyMass computes the mass once afterwards.
    for (b2Fixture* f = host->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(0.0f);
    // Box2D keeps the newest shape first and looks each one up from the front: newest first,
    // every lookup ends at once.
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) host->DestroyFixture(*f);
    // Gives the remaining shapes their densities back. SetDensity does not recompute the mass, so
    // callers mark the body's mass dirty.
    for (b2Fixture* f = host->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* owner = box2d::ColliderOf(f)) f->SetDensity(owner->density());
}

// Removes the parked shapes of one collider, or of all colliders when given null, and keeps the
// other entries.
void Physics2DWorld::DestroyParked(const Collider2D* collider) {
    std::vector<Parked> left;
    for (Parked& p : parked_) {
        if (collider && p.collider != collider) {
            left.push_back(std::move(p));
            continue;
        }
        DestroyFixtures(p.host, p.fixtures);
        p.collider->parked_ = false;
        if (Rigidbody2D* owner = box2d::BodyOf(p.host)) MarkMassDirty(owner);
    }
    parked_ = std::move(left);
}

// Makes the fixtures from the collider's settings and transform. The caller has detached the old
// ones and set body_ to the owner, or to null for a static collider.
void Physics2DWorld::BuildFixtures(Collider2D* c) {
    // Cleared before the checks, so a collider that cannot be built logs once and not at each
    // sync.
    c->shapeDirty_ = false;
    Transform* t = c->transform();
    box2d::Pose2D pose = box2d::ReadPose(*t);
    Vector2 scale = t->lossyScale().xy();
    c->builtScale_ = scale;
    c->builtLayer_ = c->entik()->layer();
    if (!box2d::IsFinite(pose.position) || !std::isfinite(pose.angle) || !box2d::IsFinite(scale)) {
        Log::Error(c->Describe() + ": its transform is not a number; it makes no shape");
        return;
    }

    // Where the shapes go: on the owning body, placed relative to it, or on a static body of
    // the collider's own at its pose.
    Vector2 local;
    float localAngle = 0.0f;
    if (Rigidbody2D* owner = c->body_) {
        c->host_ = owner->body_;
        // A collider on the body's own entik keeps a local pose of zero, free of rounding.
        if (t != owner->transform()) {
            local = box2d::Rotate(pose.position - box2d::From(c->host_->GetPosition()), -c->host_->GetAngle());
            localAngle = box2d::WrapAngle(pose.angle - c->host_->GetAngle());
        }
        owner->colliders_.push_back(c);
        MarkMassDirty(owner);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = box2d::To(pose.position);
        def.angle = pose.angle;
        c->host_ = world_->CreateBody(&def);
        c->ownsHost_ = true;
    }
    c->builtLocalPosition_ = local;
    c->builtLocalAngle_ = localAngle;
    // The geometry already has scale and offset in it; this adds the turn and shift into the host
    // body's frame.
    auto place = [&](Vector2 p) { return box2d::To(local + box2d::Rotate(p, localAngle)); };

    std::vector<ShapeGeometry2D> geometry;
    c->BuildGeometry(scale, geometry);
    // Small colliders skip this, as the sort pays off with many shapes.
    if (geometry.size() > kSpatialOrderFrom) SortBySpace(geometry);

    const PhysicsMaterial2D& material = EffectiveMaterial(c);
    // Kept with the revision so that UpdateMaterial can tell whether the fixtures still match.
    c->builtMaterial_ = &material;
    c->builtMaterialRevision_ = material.revision();
    NoteMaterial(c);
    b2FixtureDef def;
    def.density = 0.0f;  // set below: a shape with density makes Box2D recompute the mass at once
    def.friction = material.friction();
    def.restitution = material.bounciness();
    def.isSensor = c->isTrigger();
    // Leads from a fixture back to its collider in contact reports and queries.
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);

    for (const ShapeGeometry2D& g : geometry) {
        switch (g.kind) {
            case ShapeGeometry2D::Kind::Circle: {
                // Here and below, continue leaves out just this shape and goes on with the next
                // one of the collider.
                if (!(g.radius > 0.0f) || !std::isfinite(g.radius) || !box2d::IsFinite(g.center)) continue;
                b2CircleShape circle;
                circle.m_p = place(g.center);
                circle.m_radius = g.radius;
                def.shape = &circle;
                c->fixtures_.push_back(c->host_->CreateFixture(&def));
                break;
            }
            case ShapeGeometry2D::Kind::Polygon: {
                std::vector<Vector2> placed;
                placed.reserve(g.points.size());
                // Placed first and checked afterwards, so MakePolygon tests the very points Box2D
                // will get.
                for (Vector2 p : g.points) placed.push_back(box2d::From(place(p)));
                b2PolygonShape polygon;
                if (!MakePolygon(placed, g.radius, polygon)) continue;
                def.shape = &polygon;
                c->fixtures_.push_back(c->host_->CreateFixture(&def));
                break;
            }
            case ShapeGeometry2D::Kind::Edge: {
                if (g.points.size() != 2 || !box2d::IsFinite(g.points[0]) || !box2d::IsFinite(g.points[1])) continue;
                b2Vec2 a = place(g.points[0]), b = place(g.points[1]);
                if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;  // Box2D needs a length
                b2EdgeShape edge;
                // Two-sided, so bodies are stopped from either side of the line.
                edge.SetTwoSided(a, b);
                edge.m_radius = std::max(g.radius, b2_polygonRadius);
                def.shape = &edge;
                c->fixtures_.push_back(c->host_->CreateFixture(&def));
                break;
            }
        }
    }
    // Setting the density leaves the mass as it was; ApplyMass computes it once, after all
    // colliders are in place.
    for (b2Fixture* f : c->fixtures_) f->SetDensity(c->density());
    // Says so when shapes were offered and none could be used. With no geometry at all,
    // BuildGeometry has logged the reason itself.
    if (c->fixtures_.empty() && !geometry.empty())
        Log::Warning(c->Describe() + ": every shape is too small or flat for the physics; it makes no shape");
}

void Physics2DWorld::UpdateMaterial(Collider2D* c) {
    const PhysicsMaterial2D& material = EffectiveMaterial(c);
    // The address catches a different material, the revision an edit to the same one.
    if (&material == c->builtMaterial_ && material.revision() == c->builtMaterialRevision_) return;
    NoteMaterial(c);
    c->builtMaterial_ = &material;
    c->builtMaterialRevision_ = material.revision();
    for (b2Fixture* f : c->fixtures_) {
        f->SetFriction(material.friction());
        f->SetRestitution(material.bounciness());
    }
    // Touching contacts mixed the old values when they began.
    for (b2ContactEdge* edge = c->host_ ? c->host_->GetContactList() : nullptr; edge; edge = edge->next) {
        // Box2D stores the mixed values in the contact and would go on using them for as long as
        // the pair touches.
        edge->contact->ResetFriction();
        edge->contact->ResetRestitution();
    }
}

// Sets mass, centre and inertia from the shapes. With useAutoMass_ their densities decide;
// otherwise the set mass is used and the shapes only decide how it is spread.
void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body) return;
    rb->massDirty_ = false;
    // Box2D gives mass to dynamic bodies alone.
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();  // area times density of every shape
    if (rb->useAutoMass_) return;

    // The set mass, spread as the shapes spread it. Edges have no area: then their length
    // spreads it, as thin rods.
    b2MassData data;
    float areaMass = 0.0f;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData shape;
        f->GetMassData(&shape);
        areaMass += shape.mass;
    }
    if (areaMass > 0.0f) {
        body->GetMassData(&data);
        // Inertia grows in proportion to mass: shapes weighing 4 with an inertia of 2, set to a
        // mass of 10, get 5. The centre of mass stays put.
        data.I *= rb->mass_ / data.mass;
        data.mass = rb->mass_;
    } else {
        float length = 0.0f, inertia = 0.0f;
        b2Vec2 center(0.0f, 0.0f);
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() != b2Shape::e_edge) continue;
            const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
            float l = b2Distance(edge->m_vertex1, edge->m_vertex2);
            b2Vec2 mid = 0.5f * (edge->m_vertex1 + edge->m_vertex2);
            length += l;
            center += l * mid;
            // A thin rod's inertia about its middle, moved to the body's origin, for one unit of
            // mass per unit length. An edge from (0,0) to (2,0) gives 2 * (4/12 + 1) = 2.667; with
            // a set mass of 3 the inertia becomes 2.667 * 3 / 2 = 4.
            inertia += l * (l * l / 12.0f + b2Dot(mid, mid));
        }
        data.mass = rb->mass_;
        data.center = length > 0.0f ? (1.0f / length) * center : b2Vec2(0.0f, 0.0f);
        // With neither area nor edges to spread it, the mass sits at the body's origin and the
        // zero inertia means that torques do not turn the body.
        data.I = length > 0.0f ? inertia * rb->mass_ / length : 0.0f;
    }
    body->SetMassData(&data);
}

// Freezes of position are made with a joint to ground_, anchored where the body is now, so it must
// be rebuilt after a teleport or a change of body type or constraints. Frozen rotation is handled
// by the body's own setting.
void Physics2DWorld::RebuildFreezeJoint(Rigidbody2D* rb) {
    rb->freezeDirty_ = false;
    if (rb->freezeJoint_) {
        world_->DestroyJoint(rb->freezeJoint_);
        rb->freezeJoint_ = nullptr;
    }
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    bool lockX = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool lockY = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (lockX && lockY) {
        // Pinned in place, free to turn.
        b2RevoluteJointDef def;
        def.Initialize(ground_, body, body->GetPosition());
        rb->freezeJoint_ = world_->CreateJoint(&def);
    } else if (lockX || lockY) {
        // A wheel joint without a spring slides freely along one axis and lets the body turn.
        b2WheelJointDef def;
        // The axis given is the one left free: locking x lets the body slide along (0, 1), locking
        // y along (1, 0).
        def.Initialize(ground_, body, body->GetPosition(), lockX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
        def.stiffness = 0.0f;
        def.damping = 0.0f;
        rb->freezeJoint_ = world_->CreateJoint(&def);
    }
}

// Turns MovePosition and MoveRotation requests into the velocity that covers the way in one step,
// so the body can meet others on its path: from x 1 to 1.5 in 0.02 s needs 25 units per second.
void Physics2DWorld::ApplyMoves(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->movePosition_ && !rb->moveRotation_) continue;
        b2Body* body = rb->body_;
        Vector2 target = rb->movePosition_.value_or(box2d::From(body->GetPosition()));
        float angle = rb->moveRotation_.value_or(body->GetAngle());
        // Box2D does not move these during a step, so they are put on the target at once and the
        // request is done.
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) {
            body->SetTransform(box2d::To(target), angle);
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
            continue;
        }
        // The borrowed velocity must not outlive the step; FinishMoves puts the saved one back.
        rb->savedVelocity_ = box2d::From(body->GetLinearVelocity());
        rb->savedAngularVelocity_ = body->GetAngularVelocity();
        rb->restoreVelocity_ = true;
        if (rb->movePosition_) body->SetLinearVelocity(box2d::To((target - box2d::From(body->GetPosition())) / dt));
        if (rb->moveRotation_) body->SetAngularVelocity((angle - body->GetAngle()) / dt);
        body->SetAwake(true);
    }
}

void Physics2DWorld::FinishMoves() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->restoreVelocity_) continue;
        b2Body* body = rb->body_;
        rb->restoreVelocity_ = false;
        if (body->GetType() == b2_kinematicBody) {
            // Nothing stops a kinematic body: land exactly on the target.
            body->SetTransform(box2d::To(rb->movePosition_.value_or(box2d::From(body->GetPosition()))),
                               rb->moveRotation_.value_or(body->GetAngle()));
        }
        // Each saved value returns only if its part was moved. After a pure rotation the linear
        // velocity keeps what the step made of it.
        body->SetLinearVelocity(box2d::To(rb->movePosition_ ? rb->savedVelocity_ : box2d::From(body->GetLinearVelocity())));
        if (rb->moveRotation_) body->SetAngularVelocity(rb->savedAngularVelocity_);
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
    }
}

void Physics2DWorld::WriteBackPoses() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        Vector2 position = box2d::From(body->GetPosition());
        float angle = body->GetAngle();
        // Bodies that have not moved since the last write are passed over, which spares their
        // transforms and whoever watches them.
        if (position == rb->writtenPosition_ && angle == rb->writtenAngle_) continue;
        WritePose(rb);
    }
}

void Physics2DWorld::WritePose(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body) return;
    Vector2 position = box2d::From(body->GetPosition());
    float angle = body->GetAngle();
    // Writing notifies the transform's watchers while it runs. This marks the change as the
    // world's own, so QueueMovedBody and QueueMovedCollider ignore it for this body.
    writing_ = rb;
    box2d::WritePose(*rb->transform(), position, angle);
    writing_ = nullptr;
    rb->writtenPosition_ = position;
    rb->writtenAngle_ = angle;
    // The transforms now say what the body says; only a later change by code is news.
    rb->transform()->hasChanged = false;
    // Colliders on child transforms moved along with the body and keep their place on it, so their
    // flags go down too.
    for (Collider2D* c : rb->colliders_) c->transform()->hasChanged = false;
}

// ---------------------------------------------------------------------------------------------
// Registration

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
    if (rb->body_) return;
    box2d::Pose2D pose = box2d::ReadPose(*rb->transform());
    if (!box2d::IsFinite(pose.position) || !std::isfinite(pose.angle)) {
        Log::Error("Rigidbody2D on '" + rb->name() + "': its transform is not a number; the body starts at the origin");
        // A pose that is not finite would spread through Box2D's calculations; the body gets a
        // usable one until its transform is moved.
        pose = {};
    }
    b2BodyDef def;
    switch (rb->bodyType_) {
        case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = box2d::To(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = box2d::To(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation();
    def.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    def.enabled = rb->simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    // The body starts where its transform is, so the first write-back has nothing to do unless a
    // step moves it.
    rb->writtenPosition_ = pose.position;
    rb->writtenAngle_ = pose.angle;
    rb->massDirty_ = true;
    // The joint itself is made at the next sync, for which the body is queued below.
    rb->freezeDirty_ = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX) ||
                       HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    // Forces applied before there was a b2Body were collected; they are handed over once and then
    // cleared.
    if (rb->pendingForce_ != Vector2::zero()) rb->body_->ApplyForceToCenter(box2d::To(rb->pendingForce_), true);
    if (rb->pendingTorque_ != 0.0f) rb->body_->ApplyTorque(rb->pendingTorque_, true);
    rb->pendingForce_ = {};
    rb->pendingTorque_ = 0.0f;
    bodies_.push_back(rb);
    // Bodies and colliders draw from one counter, and SyncTransforms sorts by it.
    rb->serial_ = ++nextSerial_;
    rb->watched_ = Ref<Transform>(rb->transform());
    rb->transform()->AddWatcher(rb);
    QueueBody(rb);
    // Colliders at or below it may now belong to it.
    for (Collider2D* c : colliders_)
        if (c->transform()->IsChildOf(rb->transform())) {
            // FindOwningBody decides at the next sync; a collider with a nearer body of its own
            // stays with that one.
            c->attachDirty_ = true;
            QueueCollider(c);
        }
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    // The body goes whole, its shapes with it (parked ones included): no mass to recompute.
    WakeTouching(rb->body_);
    // Box2D frees the shapes together with the body below, so the colliders just forget their
    // fixtures and are queued to be built elsewhere.
    for (Collider2D* c : rb->colliders_) {
        c->fixtures_.clear();
        c->host_ = nullptr;
        c->body_ = nullptr;
        c->shapeDirty_ = true;
        c->attachDirty_ = true;  // onto a body further up, or static, at the next sync
        QueueCollider(c);
    }
    if (Transform* t = rb->watched_.get()) t->RemoveWatcher(rb);
    rb->watched_ = {};
    if (rb->queued_) {
        // A body left on the dirty list would be used by the next sync after it is gone.
        std::erase(dirtyBodies_, rb);
        rb->queued_ = false;
    }
    rb->colliders_.clear();
    std::erase_if(parked_, [&](const Parked& p) {
        if (p.host != rb->body_) return false;
        p.collider->parked_ = false;
        return true;
    });
    // Before the body, because destroying the body would take the joint with it and leave this
    // pointer behind.
    if (rb->freezeJoint_) world_->DestroyJoint(rb->freezeJoint_);
    rb->freezeJoint_ = nullptr;
    // Keep the motion, so enabling the body again carries on.
    rb->velocity_ = box2d::From(rb->body_->GetLinearVelocity());
    rb->angularVelocity_ = rb->body_->GetAngularVelocity();
    world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->restoreVelocity_ = false;
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

// Only registers and queues. The owner is looked up and the shapes are built at the next sync, so
// settings changed before then cost no second build.
void Physics2DWorld::AddCollider(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->attachDirty_ = true;
    c->shapeDirty_ = true;
    colliders_.push_back(c);
    c->serial_ = ++nextSerial_;
    c->watched_ = Ref<Transform>(c->transform());
    c->transform()->AddWatcher(c);
    QueueCollider(c);
}

void Physics2DWorld::RemoveCollider(Collider2D* c) {
    if (!c->registered_) return;
    // While the links to body and host are still in place, as both are needed to take the shapes
    // out.
    DetachFixtures(c);
    c->registered_ = false;
    if (Transform* t = c->watched_.get()) t->RemoveWatcher(c);
    c->watched_ = {};
    // Detaching may follow a change that already queued the collider; the entry must not outlast
    // it.
    if (c->queued_) {
        std::erase(dirtyColliders_, c);
        c->queued_ = false;
    }
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

bool Physics2DWorld::IsTouching(const Collider2D* a, const Collider2D* b) const { return contacts_->IsTouching(a, b); }

bool Physics2DWorld::IsTouchingLayers(const Collider2D* c, int layerMask) const {
    return contacts_->IsTouchingLayers(c, layerMask);
}

// ---------------------------------------------------------------------------------------------
// Settings

Vector2 Physics2DWorld::gravity() const { return box2d::From(world_->GetGravity()); }

void Physics2DWorld::set_gravity(Vector2 value) {
    if (!box2d::IsFinite(value)) {
        Log::Error("Physics2D: gravity must be a finite vector; kept the old one");
        return;
    }
    world_->SetGravity(box2d::To(value));
    // A sleeping body would not feel the new gravity until something else woke it.
    for (Rigidbody2D* rb : bodies_) rb->body_->SetAwake(true);
}

void Physics2DWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must lie in 0..31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // Both rows are changed to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in
    // row 3 and bit 3 in row 5.
    auto set = [&](int layer, int other) {
        if (ignore) layerMasks_[layer] &= ~(1 << other);
        else layerMasks_[layer] |= (1 << other);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs that touch already are asked about again, so the change also reaches contacts made
    // before it.
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// A layer outside 0..31 gives false here, although LayersCollide says no for it too.
bool Physics2DWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) && !LayersCollide(layerA, layerB);
}

int Physics2DWorld::GetLayerCollisionMask(int layer) const { return ValidLayer(layer) ? layerMasks_[layer] : 0; }

void Physics2DWorld::SetLayerCollisionMask(int layer, int mask) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics2D.SetLayerCollisionMask: layer must lie in 0..31, got " + std::to_string(layer));
        return;
    }
    // Goes through IgnoreLayerCollision so that the other layers' rows follow. A mask of 1 for
    // layer 4 leaves it colliding with layer 0 alone.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, (mask & (1 << other)) == 0);
}

bool Physics2DWorld::LayersCollide(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) && (layerMasks_[layerA] & (1 << layerB)) != 0;
}

// ---------------------------------------------------------------------------------------------
// Queries

void Physics2DWorld::BeginQuery() {
    // During a step the shapes must not change, so a query made then sees them as they are.
    if (autoSyncTransforms && !stepping_) SyncTransforms();
}

// The filter shared by the queries: enabled, in the layer mask, trigger or not, and world z within
// the depth range, both ends included.
bool Physics2DWorld::Accepts(const Collider2D* c, int layerMask, float minDepth, float maxDepth) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    if ((layerMask & LayerBit(c->entik()->layer())) == 0) return false;
    if (c->isTrigger() && !queriesHitTriggers) return false;
    // An unlimited range is the default, so the world position is not worked out for it.
    if (std::isinf(minDepth) && std::isinf(maxDepth) && minDepth < 0 && maxDepth > 0) return true;
    float z = c->transform()->position().z;
    return z >= minDepth && z <= maxDepth;
}

// Collects the colliders that cover the point. A collider made of many fixtures is listed once,
// and firstOnly ends the search at the first match.
void Physics2DWorld::QueryPointCandidates(Vector2 point, int layerMask, float minDepth, float maxDepth,
                                          std::vector<Candidate>& out, bool firstOnly) {
    if (!box2d::IsFinite(point)) return;
    // A small margin gives the search box some size; FixtureContains then tests the point itself.
    const Vector2 pad{b2_linearSlop, b2_linearSlop};
    QueryBox(*world_, point - pad, point + pad, [&](b2Fixture* f) {
        Collider2D* c = box2d::ColliderOf(f);
        if (!Accepts(c, layerMask, minDepth, maxDepth) || !box2d::FixtureContains(f, point)) return true;
        if (std::none_of(out.begin(), out.end(), [&](const Candidate& k) { return k.collider == c; }))
            out.push_back({c, point, {}, 0.0f});
        return !firstOnly;
    });
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    BeginQuery();
    std::vector<Candidate> found;
    QueryPointCandidates(point, layerMask, minDepth, maxDepth, found, true);
    // This is the first collider the broad phase came upon, not the nearest or the topmost.
    return found.empty() ? nullptr : found.front().collider;
}

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    BeginQuery();
    std::vector<Candidate> found;
    QueryPointCandidates(point, layerMask, minDepth, maxDepth, found, false);
    std::vector<Collider2D*> out;
    for (auto& k : found) out.push_back(k.collider);
    return out;
}

Collider2D* Physics2DWorld::OverlapCircle(Vector2 center, float radius, int layerMask, float minDepth, float maxDepth) {
    BeginQuery();
    if (!box2d::IsFinite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return nullptr;
    b2CircleShape circle;
    circle.m_p = box2d::To(center);
    circle.m_radius = radius;
    // The circle's centre is already in world coordinates, so its transform is the identity.
    b2Transform identity;
    identity.SetIdentity();
    Collider2D* hit = nullptr;
    QueryBox(*world_, center - Vector2{radius, radius}, center + Vector2{radius, radius}, [&](b2Fixture* f) {
        Collider2D* c = box2d::ColliderOf(f);
        if (!Accepts(c, layerMask, minDepth, maxDepth)) return true;
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
            if (b2TestOverlap(&circle, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform())) {
                hit = c;
                return false;
            }
        return true;
    });
    return hit;
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                     float maxDepth) {
    // Casts for all colliders and takes the nearest, so both functions agree on what counts as a
    // hit.
    auto hits = RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                     float minDepth, float maxDepth) {
    BeginQuery();
    std::vector<RaycastHit2D> hits;
    // With a unit direction, distances are world units whatever the length of the vector passed
    // in.
    Vector2 d = direction.normalized();
    if (!box2d::IsFinite(origin) || d == Vector2::zero() || !(distance >= 0.0f)) return hits;
    float length = std::min(distance, kRayLimit);
    // The fraction refers to the distance asked for: a hit at 4 of 10 gives 0.4. An unlimited ray
    // has no such measure and gives 0.
    auto fractionOf = [&](float along) { return std::isfinite(distance) && distance > 0.0f ? along / distance : 0.0f; };

    std::vector<Candidate> found;
    // Box2D's cast does not report a solid shape the ray starts in, so these are found by a point
    // query and entered at distance 0 with the normal facing back along the ray.
    if (queriesStartInColliders) {
        std::vector<Candidate> inside;
        QueryPointCandidates(origin, layerMask, minDepth, maxDepth, inside, false);
        for (auto& k : inside) found.push_back({k.collider, origin, -d, 0.0f});
    }
    if (length > 0.0f) {
        RayLambda callback([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
            Collider2D* c = box2d::ColliderOf(f);
            // -1 makes the cast go on as if the fixture were not there.
            if (!Accepts(c, layerMask, minDepth, maxDepth)) return -1.0f;
            float along = fraction * length;
            // Box2D reports per fixture and in no set order, so the nearest hit of each collider
            // is kept. One entered at distance 0 above cannot be replaced.
            auto same = std::find_if(found.begin(), found.end(), [&](const Candidate& k) { return k.collider == c; });
            if (same == found.end()) found.push_back({c, box2d::From(point), box2d::From(normal), along});
            else if (along < same->distance) *same = {c, box2d::From(point), box2d::From(normal), along};
            return 1.0f;  // keep going: every collider on the line
        });
        world_->RayCast(&callback, box2d::To(origin), box2d::To(origin + d * length));
    }
    // Stable, so colliders at the same distance keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (auto& k : found) hits.push_back({Ref<Collider2D>(k.collider), k.point, k.normal, k.distance, fractionOf(k.distance)});
    return hits;
}

RaycastHit2D Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    auto hits = GetRayIntersectionAll(ray, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2DWorld::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    Vector3 o = ray.origin;
    Vector3 d = ray.direction.normalized();
    std::vector<RaycastHit2D> hits;
    if (d == Vector3::zero() || !(distance >= 0.0f)) return hits;
    // A ray with almost no z part would make the division by d.z below blow up.
    if (std::fabs(d.z) < 1e-6f) {
        // The ray runs along the plane of the colliders: an ordinary 2D cast.
        return RaycastAll(o.xy(), d.xy(), distance, layerMask, -kUnlimited, kUnlimited);
    }
    BeginQuery();
    // Each collider is met where the ray crosses its own z; look at what lies under the ray's
    // shadow on the plane.
    float reach = std::min(distance, kRayLimit);
    Vector2 a = o.xy(), b = (o + d * reach).xy();
    const Vector2 pad{b2_linearSlop, b2_linearSlop};
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<Candidate> found;
    // A collider with many fixtures has its world z read once.
    std::unordered_map<const Collider2D*, float> depthOf;
    QueryBox(*world_, lo - pad, hi + pad, [&](b2Fixture* f) {
        Collider2D* c = box2d::ColliderOf(f);
        if (!Accepts(c, layerMask, -kUnlimited, kUnlimited)) return true;
        auto [it, added] = depthOf.try_emplace(c, 0.0f);
        if (added) it->second = c->transform()->position().z;
        // How far along the ray the collider's plane lies: from z -10 with a direction of (0, 0,
        // 1), a collider at z 0 is met at 10. A negative value lies behind the origin.
        float t = (it->second - o.z) / d.z;
        if (t < 0.0f || t > distance) return true;
        Vector2 p = (o + d * t).xy();
        if (!box2d::FixtureContains(f, p)) return true;
        auto same = std::find_if(found.begin(), found.end(), [&](const Candidate& k) { return k.collider == c; });
        // All fixtures of a collider share its z and so give the same point and distance; the
        // first that contains the point settles it.
        if (same == found.end()) found.push_back({c, p, {}, t});
        return true;
    });
    // Nearest along the 3D ray first, which is what GetRayIntersection relies on when it takes the
    // front.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) { return x.distance < y.distance; });
    for (auto& k : found) {
        float fraction = std::isfinite(distance) && distance > 0.0f ? k.distance / distance : 0.0f;
        hits.push_back({Ref<Collider2D>(k.collider), k.point, k.normal, k.distance, fraction});
    }
    return hits;
}

}  // namespace engine
