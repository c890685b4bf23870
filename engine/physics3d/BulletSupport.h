#pragma once
// Engine-internal glue between the 3D components and Bullet (never included by game code).
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

namespace bullet {

// What a btCollisionObject's user pointer points at.
enum ObjectKind { kOwnCollider = 1, kBody = 2 };

inline btVector3 To(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 From(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion To(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromQ(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 position, Quaternion rotation) { return btTransform(To(rotation), To(position)); }
inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The collider a hit on `object` belongs to; a body's hits name the child of its compound.
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBody) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace bullet
}  // namespace engine
