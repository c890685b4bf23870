/*
 * Forwards static calls to the 2D physics world of the current runtime and keeps no state of its
 * own. Each function looks the world up anew, so settings and results belong to whichever runtime
 * is current at the time of the call. Checks of layers, vectors and distances happen in the world.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Looked up on each call and not cached, since a stored reference would go on naming the old world
// after the current runtime changed.
Physics2DWorld& World() { return Runtime::Current().Module<Physics2DWorld>(); }
}  // namespace

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::set_gravity(Vector2 value) { World().set_gravity(value); }
// The three query settings are plain fields of the world: a new value needs no rebuild and counts
// from the next query on.
bool Physics2D::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics2D::set_queriesHitTriggers(bool value) { World().queriesHitTriggers = value; }
bool Physics2D::queriesStartInColliders() { return World().queriesStartInColliders; }
void Physics2D::set_queriesStartInColliders(bool value) { World().queriesStartInColliders = value; }
bool Physics2D::autoSyncTransforms() { return World().autoSyncTransforms; }
void Physics2D::set_autoSyncTransforms(bool value) { World().autoSyncTransforms = value; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
int Physics2D::GetLayerCollisionMask(int layer) { return World().GetLayerCollisionMask(layer); }
// This also changes the other layers' masks, because the world keeps the matrix symmetric.
void Physics2D::SetLayerCollisionMask(int layer, int mask) { World().SetLayerCollisionMask(layer, mask); }

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    return World().OverlapPoint(point, layerMask, minDepth, maxDepth);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    return World().OverlapPointAll(point, layerMask, minDepth, maxDepth);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask, float minDepth, float maxDepth) {
    return World().OverlapCircle(center, radius, layerMask, minDepth, maxDepth);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                float maxDepth) {
    return World().Raycast(origin, direction, distance, layerMask, minDepth, maxDepth);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                float minDepth, float maxDepth) {
    return World().RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    return World().GetRayIntersection(ray, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    return World().GetRayIntersectionAll(ray, distance, layerMask);
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) { return World().IsTouching(a, b); }

// Refused with an error when called from inside a contact callback, as the world cannot step
// within a step.
void Physics2D::Simulate(float dt) { World().Simulate(dt); }
// With autoSyncTransforms off, call this after moving transforms by code if a query must see the
// change before the next step.
void Physics2D::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
