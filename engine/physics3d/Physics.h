#pragma once
// Static access to the current runtime's 3D physics: gravity, the layer collision matrix and
// ray casts. Queries see transforms moved by code since the last step.
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int DefaultRaycastLayers = Physics3DWorld::kDefaultRaycastLayers;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = Physics3DWorld::kUnlimited;

    // (0, -9.81, 0) unless set.
    static Vector3 gravity();
    static void set_gravity(Vector3 value);
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // True when the ray meets a collider on the masked layers within maxDistance; `hit` then
    // holds the nearest one (and is cleared otherwise).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void Simulate(float dt);
    static void SyncTransforms();
};

}  // namespace engine
