/*
 * Gathers Box2D's contact reports per pair of colliders while the world steps, then turns them
 * into component calls once the step is over. BeginContact and EndContact keep two views of the
 * live pairs, byKey_ for lookup from two colliders and active_ for the order they began, and both
 * must change together. They also queue the enter and exit events, which Dispatch plays back
 * before it sends the stays. Pairs are held by shared pointer, so a queued exit can still name a
 * pair that has left both views.
 */
#include "engine/physics2d/ContactTracker2D.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/physics2d/Box2DSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::detail {
namespace {

// A contact without manifold points, such as a sensor's, appends nothing.
void ReadPointsOfContact(b2Contact* contact, const Collider2D* self, std::vector<ContactPoint2D>& out) {
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount == 0) return;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    // Box2D's normal points from A to B; each side wants it pointing at itself.
    bool selfIsA = box2d::ColliderOf(contact->GetFixtureA()) == self;
    b2Vec2 normal = selfIsA ? -world.normal : world.normal;
    for (int i = 0; i < manifold->pointCount; ++i)
        out.push_back({box2d::From(world.points[i]), box2d::From(normal), world.separations[i]});
}

Vector2 VelocityOf(const Collider2D* collider) {
    Rigidbody2D* body = collider ? collider->attachedRigidbody() : nullptr;
    return body ? body->velocity() : Vector2::zero();
}

// One contact with an awake body on either side is enough. A pair whose contact list is empty
// counts as asleep.
bool AnySideAwake(const ContactPair2D& pair) {
    for (b2Contact* c : pair.touching)
        if (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake()) return true;
    return false;
}

}  // namespace

uint64_t ContactTracker2D::KeyOf(const Collider2D* a, const Collider2D* b) {
    // Instance ids rather than addresses: the same scene gives the same keys in every run.
    auto lo = static_cast<uint32_t>(std::min(a->GetInstanceID(), b->GetInstanceID()));
    auto hi = static_cast<uint32_t>(std::max(a->GetInstanceID(), b->GetInstanceID()));
    // Ordering the ids makes the key the same from either side: ids 7 and 3 give 3 in the high
    // half and 7 in the low half, whichever collider is passed first.
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

void ContactTracker2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = box2d::ColliderOf(fa);
    Collider2D* cb = box2d::ColliderOf(fb);
    if (!ca || !cb) return;
    uint64_t key = KeyOf(ca, cb);
    // The colliders already touch through other shapes, so the contact joins the pair and no
    // second enter is queued.
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        it->second->touching.push_back(contact);
        return;
    }
    auto pair = std::make_shared<ContactPair2D>();
    pair->a = ca;
    pair->b = cb;
    pair->rawA = ca;
    pair->rawB = cb;
    // Settled when the pair begins: a sensor on either side makes it a trigger pair, which gets
    // the trigger callbacks and carries no contact points.
    pair->trigger = fa->IsSensor() || fb->IsSensor();
    pair->touching.push_back(contact);
    byKey_.emplace(key, pair);
    active_.push_back(pair);

    // The velocities are copied now because the solver will have changed them by the time Dispatch
    // runs.
    Event event{Phase::Enter, pair, {}, box2d::From(fa->GetBody()->GetLinearVelocity()),
                box2d::From(fb->GetBody()->GetLinearVelocity())};
    if (!pair->trigger) ReadPointsOfContact(contact, ca, event.pointsOfA);
    events_.push_back(std::move(event));
}

void ContactTracker2D::EndContact(b2Contact* contact) {
    Collider2D* ca = box2d::ColliderOf(contact->GetFixtureA());
    Collider2D* cb = box2d::ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    auto it = byKey_.find(KeyOf(ca, cb));
    if (it == byKey_.end()) return;
    std::shared_ptr<ContactPair2D> pair = it->second;
    auto& touching = pair->touching;
    touching.erase(std::remove(touching.begin(), touching.end(), contact), touching.end());
    // Other shapes of the two colliders still touch, so the pair lives on.
    if (!touching.empty()) return;
    // Handlers may still hold this pair through a list in Dispatch; the flag tells that list to
    // leave out its stay.
    pair->active = false;
    byKey_.erase(it);
    active_.erase(std::find(active_.begin(), active_.end(), pair));
    events_.push_back({Phase::Exit, pair, {}, {}, {}});
}

void ContactTracker2D::Dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    // Handlers may end contacts (disable, destroy, change a body): those reports queue up for
    // the next dispatch, and these lists stay as they were when the step ended.
    std::vector<Event> events = std::move(events_);
    // A moved-from vector has no promised content, so it is emptied before handlers can queue new
    // events into it.
    events_.clear();
    std::vector<std::shared_ptr<ContactPair2D>> stays;
    for (auto& pair : active_) {
        // A pair that began in this step gets its enter now and its first stay in the next
        // dispatch.
        if (!pair->fresh) stays.push_back(pair);
        pair->fresh = false;
    }
    for (const Event& event : events) DispatchPair(event.pair, event.phase, &event);
    for (auto& pair : stays)
        if (pair->active && AnySideAwake(*pair)) DispatchPair(pair, Phase::Stay, nullptr);
    dispatching_ = false;
}

void ContactTracker2D::DispatchPair(const std::shared_ptr<ContactPair2D>& pair, Phase phase, const Event* event) {
    CallSide(pair, phase, event, true);
    CallSide(pair, phase, event, false);
}

void ContactTracker2D::CallSide(const std::shared_ptr<ContactPair2D>& pair, Phase phase, const Event* event,
                                bool sideA) {
    const Ref<Collider2D>& selfRef = sideA ? pair->a : pair->b;
    const Ref<Collider2D>& otherRef = sideA ? pair->b : pair->a;
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    // A side that is gone gets nothing; enters and stays need both sides, and a trigger call
    // takes the other collider itself, so only a collision exit goes to a lone survivor.
    if (!self) return;
    if (!other && (phase != Phase::Exit || pair->trigger)) return;

    // Receivers: the collider's entik, and its body's entik when the collider sits below it.
    std::vector<Ref<Component>> receivers;
    // The components are collected as Refs before any call, because a handler may add or destroy
    // components and so change the list being walked.
    auto gather = [&](Entik* e) {
        for (auto& c : e->components())
            if (c.get() != e->transform()) receivers.emplace_back(c.get());
    };
    gather(self->entik());
    if (Rigidbody2D* body = self->attachedRigidbody(); body && body->entik() != self->entik()) gather(body->entik());

    Collision2D collision;
    if (!pair->trigger) {
        collision.collider_ = other;
        collision.otherCollider_ = self;
        collision.rigidbody_ = other ? other->attachedRigidbody() : nullptr;
        collision.otherRigidbody_ = self->attachedRigidbody();
        if (phase == Phase::Enter && event) {
            Vector2 mine = sideA ? event->velocityOfA : event->velocityOfB;
            Vector2 theirs = sideA ? event->velocityOfB : event->velocityOfA;
            // With this side at rest and the other falling at (0, -5), this side reads (0, -5) and
            // the other side reads (0, 5).
            collision.relativeVelocity_ = theirs - mine;
            collision.contacts_ = event->pointsOfA;
            // The points were stored as side a sees them; for side b the positions hold and the
            // normals turn round.
            if (!sideA)
                for (auto& point : collision.contacts_) point.normal = -point.normal;
        } else {
            collision.relativeVelocity_ = VelocityOf(other) - VelocityOf(self);
            if (phase == Phase::Stay) {
                // The points of a stay are not read here; the collision keeps the pair so that
                // they can be read on demand.
                collision.livePair_ = pair;
                collision.contactsRead_ = false;
            }
        }
    }

    for (auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // An earlier handler in this loop may have destroyed a collider; an enter or stay stops as
        // soon as either one is gone.
        if (!selfRef || (phase != Phase::Exit && !otherRef)) break;
        if (pair->trigger) {
            switch (phase) {
                case Phase::Enter: c->OnTriggerEnter2D(*other); break;
                case Phase::Stay: c->OnTriggerStay2D(*other); break;
                case Phase::Exit: c->OnTriggerExit2D(*other); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: c->OnCollisionEnter2D(collision); break;
                case Phase::Stay: c->OnCollisionStay2D(collision); break;
                case Phase::Exit: c->OnCollisionExit2D(collision); break;
            }
        }
    }
}

bool ContactTracker2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
    return a && b && byKey_.count(KeyOf(a, b)) > 0;
}

bool ContactTracker2D::IsTouchingLayers(const Collider2D* collider, int layerMask) const {
    // The raw pointers are compared as addresses and not followed; the other collider is reached
    // through its Ref, which gives null once it is destroyed.
    for (auto& pair : active_) {
        Collider2D* other = nullptr;
        if (pair->rawA == collider) other = pair->b.get();
        else if (pair->rawB == collider) other = pair->a.get();
        if (other && (layerMask & (1 << other->entik()->layer())) != 0) return true;
    }
    return false;
}

void ContactTracker2D::ReadPoints(const ContactPair2D& pair, const Collider2D* self, std::vector<ContactPoint2D>& out) {
    for (b2Contact* contact : pair.touching) ReadPointsOfContact(contact, self, out);
}

}  // namespace engine::detail
