#pragma once
// The 2D physics of one runtime: a Box2D world stepped at the fixed step. Each step it
//   1. applies what code changed since the last step (new or changed colliders, transforms
//      moved by code, MovePosition, layer and material edits),
//   2. steps Box2D, collecting contact begin and end events,
//   3. writes the moved bodies' poses to their transforms,
//   4. dispatches the collected events to the components of both sides (see ContactTracker2D).
// Bodies and fixtures are only ever created or destroyed outside Box2D's step.
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class PhysicsMaterial2D;
class Rigidbody2D;
class Transform;

namespace detail {
class ContactTracker2D;
class LayerContactFilter2D;
}  // namespace detail

class Physics2DWorld : public EngineModule {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    Physics2DWorld();
    ~Physics2DWorld() override;

    int Order() const override { return 100; }  // before the 3D world
    void OnFixedStep(float dt) override { Simulate(dt); }

    // One step of `dt` seconds now (the fixed step calls it; tools and tests may too).
    void Simulate(float dt);
    // Hands what code changed (transforms, colliders, layers, materials) to Box2D now. Steps and
    // queries do this themselves.
    void SyncTransforms();

    Vector2 gravity() const;
    void set_gravity(Vector2 value);
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    // A ray that starts inside a collider hits it at distance 0.
    bool queriesStartInColliders = true;
    // Queries see transforms moved since the last step.
    bool autoSyncTransforms = true;

    // Layer collision matrix: which layers' colliders touch each other (all by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    int GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, int mask);
    bool LayersCollide(int layerA, int layerB) const;

    // Queries. Depths filter by the colliders' world z.
    Collider2D* OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth);
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask, float minDepth, float maxDepth);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                         float maxDepth);
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                         float minDepth, float maxDepth);
    // A 3D ray against the 2D colliders, each lying in the plane z = its transform's world z;
    // nearest first.
    RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask);
    std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance, int layerMask);

    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    bool IsTouchingLayers(const Collider2D* collider, int layerMask) const;

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    // Box2D itself, for benchmarks and tools; game code uses the components.
    b2World& native() { return *world_; }

    // Called by the components.
    // What the next sync looks at: only these, not every body and collider.
    void QueueCollider(Collider2D* collider);
    void QueueBody(Rigidbody2D* body);
    void MarkMassDirty(Rigidbody2D* body);
    // A watched transform moved or the entik's layer changed (not when the world writes a pose).
    void QueueMovedCollider(Collider2D* collider);
    void QueueMovedBody(Rigidbody2D* body);
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    // A collider object is going away: nothing of it may stay in the world.
    void ForgetCollider(const Collider2D* collider) { DestroyParked(collider); }
    void ApplyMass(Rigidbody2D* body);
    void RebuildFreezeJoint(Rigidbody2D* body);
    // The transform and the body agree: nothing to sync for this body until code moves it.
    void WritePose(Rigidbody2D* body);

private:
    struct Candidate;

    void SyncBody(Rigidbody2D* body);
    void SyncCollider(Collider2D* collider);
    Rigidbody2D* FindOwningBody(const Collider2D* collider) const;
    void DetachFixtures(Collider2D* collider);
    // Destroys shapes one by one on a body that stays (Box2D recomputes the body's mass after each).
    void DestroyFixtures(b2Body* host, const std::vector<b2Fixture*>& fixtures);
    // Destroys the parked shapes of one collider (null: of every collider) that are still in the world.
    void DestroyParked(const Collider2D* collider);
    void BuildFixtures(Collider2D* collider);
    void UpdateMaterial(Collider2D* collider);
    // Edits of a shared material since the last sync: every collider looks at its material again.
    void CheckMaterials();
    void NoteMaterial(const Collider2D* collider);
    void ApplyMoves(float dt);
    void FinishMoves();
    // A dynamic body far beyond everything that stays put has fallen out of the world: nothing
    // can meet it there, and falling on for ever would have the broad phase move its every shape
    // every few steps. It stops where it is, out of the simulation, until code moves it.
    void StopBodiesOutOfTheWorld();
    void WriteBackPoses();
    bool Accepts(const Collider2D* collider, int layerMask, float minDepth, float maxDepth) const;
    void QueryPointCandidates(Vector2 point, int layerMask, float minDepth, float maxDepth,
                              std::vector<Candidate>& out, bool firstOnly);
    void BeginQuery();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<detail::ContactTracker2D> contacts_;
    std::unique_ptr<detail::LayerContactFilter2D> filter_;
    b2Body* ground_ = nullptr;  // anchor of the joints that freeze body axes
    std::array<int, 32> layerMasks_;
    // Registration order, so every run walks them the same way.
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    // Shapes of colliders taken off a body that is itself being destroyed: they go with the whole
    // body (one pass), rather than one by one (each removal recomputes the body's mass over all
    // its shapes, so a drawn line of thousands of shapes took the square of that). Whatever the
    // body's destruction has not taken by the next sync is destroyed then.
    struct Parked {
        Collider2D* collider;
        b2Body* host;
        std::vector<b2Fixture*> fixtures;
    };
    std::vector<Parked> parked_;
    // Bodies and colliders that code changed or moved since the last sync, and the materials in use.
    std::vector<Rigidbody2D*> dirtyBodies_;
    std::vector<Ref<Rigidbody2D>> leftTheWorld_;  // told after the step, when lists may change
    std::vector<Collider2D*> dirtyColliders_;
    uint64_t nextSerial_ = 0;
    Rigidbody2D* writing_ = nullptr;  // whose pose is being written (its own moves are no news)
    struct MaterialSeen {
        std::weak_ptr<const PhysicsMaterial2D> material;
        int revision;
    };
    std::vector<MaterialSeen> materials_;
    bool stepping_ = false;
};

}  // namespace engine
