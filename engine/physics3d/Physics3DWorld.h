#pragma once
// The 3D physics of one runtime: a Bullet world stepped at the fixed step, after the 2D one.
// Each step applies what code changed (colliders, transforms, moves), steps Bullet once by the
// fixed step, and writes the moved bodies' poses to their transforms.
//
// Joints hold Bullet constraints between two bodies' btRigidBody objects; RemoveBody takes every
// constraint off a body before the body leaves the world and tells its joint, which is rebuilt
// from its kept frames when its bodies come back.
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace detail {
class LayerPairFilter3D;
}

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics3DWorld : public EngineModule {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    Physics3DWorld();
    ~Physics3DWorld() override;

    int Order() const override { return 200; }  // after the 2D world
    void OnFixedStep(float dt) override { Simulate(dt); }

    void Simulate(float dt);
    void SyncTransforms();

    Vector3 gravity() const { return gravity_; }
    void set_gravity(Vector3 value);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    // The nearest hit within maxDistance on the masked layers.
    RaycastHit Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Every collider on the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const { return static_cast<int>(joints_.size()); }
    // Constraints in the Bullet world now.
    int constraintCount() const;
    btDiscreteDynamicsWorld& native() { return *world_; }

    // Called by the components.
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    // Re-adds the body with its current kind, mass, shape and settings.
    void RefreshBody(Rigidbody* body);
    // The body and its transform agree again (after code placed the body).
    void WritePose(Rigidbody* body);

private:
    void SyncBody(Rigidbody* body);
    void SyncCollider(Collider* collider);
    void SyncJoint(Joint* joint);
    void DropConstraint(Joint* joint);
    Rigidbody* FindOwningBody(const Collider* collider) const;
    void DetachShape(Collider* collider);
    void BuildShape(Collider* collider);
    void RebuildCompound(Rigidbody* body);
    void AddObject(Collider* collider);
    void ApplyDragAndMoves(float dt);
    void WriteBackPoses();
    bool Accepts(const Collider* collider, int layerMask, QueryTriggerInteraction triggers) const;
    void ReaddAll();

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<detail::LayerPairFilter3D> filter_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<int, 32> layerMasks_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    bool stepping_ = false;
};

}  // namespace engine
