#pragma once
// Engine-internal glue between the 2D components and Box2D (never included by game code).
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace box2d {

inline b2Vec2 To(Vector2 v) { return {v.x, v.y}; }
inline Vector2 From(const b2Vec2& v) { return {v.x, v.y}; }
inline bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline Collider2D* ColliderOf(const b2Fixture* f) {
    // Box2D 2.4 offers its user data only through non-const accessors.
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
inline Rigidbody2D* BodyOf(const b2Body* b) {
    return b ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer) : nullptr;
}

inline float WrapAngle(float radians) { return std::remainder(radians, 2.0f * b2_pi); }

// The rotation about z (radians, in [-pi, pi]) of a world rotation: the angle of its x axis.
inline float AngleOf(const Quaternion& q) {
    if (q.x == 0.0f && q.y == 0.0f) return WrapAngle(2.0f * std::atan2(q.z, q.w));
    Vector3 right = q * Vector3::right();
    return std::atan2(right.y, right.x);
}
inline Quaternion RotationAboutZ(float radians) {
    return {0.0f, 0.0f, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
}
struct Pose2D {
    Vector2 position;
    float angle = 0.0f;  // radians
};

inline Pose2D ReadPose(const Transform& t) {
    Vector3 p = t.position();
    return {p.xy(), WrapAngle(AngleOf(t.rotation()))};
}

// Sets the world x, y and the rotation about z; keeps z and any tilt about x and y.
inline void WritePose(Transform& t, Vector2 position, float angle) {
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    Quaternion r = (q.x == 0.0f && q.y == 0.0f) ? RotationAboutZ(angle) : RotationAboutZ(angle - AngleOf(q)) * q;
    t.SetPositionAndRotation({position.x, position.y, p.z}, r);
}

inline Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Whether a fixture covers a world point; edges count with their rounding radius.
inline bool FixtureContains(const b2Fixture* f, Vector2 point) {
    if (f->GetType() != b2Shape::e_edge) return f->TestPoint(To(point));
    const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
    const b2Transform& xf = f->GetBody()->GetTransform();
    b2Vec2 a = b2Mul(xf, edge->m_vertex1), b = b2Mul(xf, edge->m_vertex2), p = To(point);
    b2Vec2 ab = b - a;
    float t = b2Dot(p - a, ab) / b2Max(b2Dot(ab, ab), b2_epsilon);
    t = b2Clamp(t, 0.0f, 1.0f);
    b2Vec2 closest = a + t * ab;
    return b2DistanceSquared(p, closest) <= edge->m_radius * edge->m_radius;
}

}  // namespace box2d
}  // namespace engine
