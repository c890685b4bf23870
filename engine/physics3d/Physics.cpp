/*
 * Forwards static calls to the 3D physics world of the current runtime. Nothing is stored here, so
 * gravity, the layer matrix and the trigger setting belong to that runtime and change with it. A
 * runtime must be current when these are called.
 */
#include "engine/physics3d/Physics.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
Physics3DWorld& World() { return Runtime::Current().Module<Physics3DWorld>(); }
}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::set_gravity(Vector3 value) { World().set_gravity(value); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
// Counts only for queries that pass UseGlobal; the other trigger modes decide for themselves.
void Physics::set_queriesHitTriggers(bool value) { World().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Assigned on a miss too, so a hit left from an earlier cast does not survive.
    hit = World().Raycast(ray, maxDistance, layerMask, triggers);
    return static_cast<bool>(hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return static_cast<bool>(World().Raycast(ray, maxDistance, layerMask, triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

// Gives at most one hit for each collider, nearest first.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(ray, maxDistance, layerMask, triggers);
}

// Does nothing when dt is zero, negative or not finite, or when a step is already running.
void Physics::Simulate(float dt) { World().Simulate(dt); }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
