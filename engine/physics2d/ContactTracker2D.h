#pragma once
// Collects Box2D's contact begin/end reports during the step and dispatches them after it as
// OnCollision*2D / OnTrigger*2D calls. Box2D reports per pair of shapes; a polygon collider may
// have many shapes, so reports are gathered per pair of colliders: a pair enters when its
// first shapes start touching and exits when its last ones stop (engine-internal).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Collision2D;

namespace detail {

struct ContactPair2D {
    Ref<Collider2D> a;  // the first side: fixture A of the contact that began the pair
    Ref<Collider2D> b;
    const Collider2D* rawA = nullptr;
    const Collider2D* rawB = nullptr;
    bool trigger = false;
    bool active = true;
    bool fresh = true;                 // began in the step now being dispatched
    std::vector<b2Contact*> touching;  // Box2D contacts between the two that touch now
};

class ContactTracker2D : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Calls the components of both sides: enters and exits in the order they happened, then
    // stays for pairs that touched before this step and still do (unless both sides sleep).
    void Dispatch();
    bool dispatching() const { return dispatching_; }

    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    bool IsTouchingLayers(const Collider2D* collider, int layerMask) const;
    size_t activePairCount() const { return active_.size(); }

    // The points of a live pair as seen from `self`.
    static void ReadPoints(const ContactPair2D& pair, const Collider2D* self, std::vector<ContactPoint2D>& out);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        std::shared_ptr<ContactPair2D> pair;
        std::vector<ContactPoint2D> pointsOfA;  // at the moment of the enter, seen from side a
        Vector2 velocityOfA, velocityOfB;       // linear velocities at that moment
    };

    static uint64_t KeyOf(const Collider2D* a, const Collider2D* b);
    void DispatchPair(const std::shared_ptr<ContactPair2D>& pair, Phase phase, const Event* event);
    void CallSide(const std::shared_ptr<ContactPair2D>& pair, Phase phase, const Event* event, bool sideA);

    std::vector<Event> events_;
    std::vector<std::shared_ptr<ContactPair2D>> active_;  // in the order the pairs began
    std::unordered_map<uint64_t, std::shared_ptr<ContactPair2D>> byKey_;
    bool dispatching_ = false;
};

}  // namespace detail
}  // namespace engine
