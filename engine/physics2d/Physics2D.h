#pragma once
// Static access to the current runtime's 2D physics: settings, the layer collision matrix and
// queries. Queries see transforms moved by code since the last step (autoSyncTransforms).
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = Physics2DWorld::kDefaultRaycastLayers;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = Physics2DWorld::kUnlimited;

    // (0, -9.81) unless set.
    static Vector2 gravity();
    static void set_gravity(Vector2 value);
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);
    static bool queriesStartInColliders();
    static void set_queriesStartInColliders(bool value);
    static bool autoSyncTransforms();
    static void set_autoSyncTransforms(bool value);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int layerMask);

    // The first collider that covers the point.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                    float maxDepth = Infinity);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers,
                                                    float minDepth = -Infinity, float maxDepth = Infinity);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers,
                                     float minDepth = -Infinity, float maxDepth = Infinity);
    // The nearest collider along the ray (see Physics2DWorld::queriesStartInColliders).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                float maxDepth = Infinity);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                                float maxDepth = Infinity);
    // A 3D ray (from a camera, say) against the 2D colliders, each in its own z plane.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                           int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                           int layerMask = DefaultRaycastLayers);
    static bool IsTouching(const Collider2D* a, const Collider2D* b);

    // Steps the world now, outside the frame loop's fixed step.
    static void Simulate(float dt);
    static void SyncTransforms();
};

}  // namespace engine
