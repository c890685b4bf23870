/*
 * A small value type whose operations return new vectors, apart from the compound assignments and
 * indexing, which work in place. The quaternion and matrix code rests on it, in particular on
 * normalized giving exactly zero for very short vectors and on the operand order of Cross. Vector4
 * carries the extra w for matrix products.
 */
#pragma once
// A 3D vector of floats in the left-handed frame: x right, y up, z forward (into the screen).
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D vector does not turn into a 3D one unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison per component; results of arithmetic may differ by rounding.
    constexpr bool operator==(const Vector3&) const = default;
    // The index is not checked: anything but 0 or 1 gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give zero instead of a direction made of rounding noise. Callers test
        // for that zero to detect a missing direction.
        return m > 1e-5f ? *this / m : zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the operands flips the sign. Cross(up, forward) is right, the order LookRotation
    // depends on.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // t outside [0, 1] continues along the line past either end.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returns the target itself, so repeated steps end on it exactly. The test for 0 matters
        // when maxDelta is negative, where the division below would otherwise be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // A zero vector has no direction; the angle is then reported as 0.
        if (denom < 1e-15f) return 0.0f;
        float c = Dot(a, b) / denom;
        // Rounding can carry the cosine just outside [-1, 1], where acos gives NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    // Dividing by the squared length lets the normal have any length. For v = (3, 4, 0) and normal
    // (0, 2, 0), 8 / 4 = 2 normals are removed, leaving (3, 0, 0). A normal close to zero defines
    // no plane and leaves v as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float sq = normal.sqrMagnitude();
        if (sq < 1e-15f) return v;
        return v - normal * (Dot(v, normal) / sq);
    }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// w defaults to 0, which ignores translation in a matrix product; a point needs w = 1, as
// MultiplyPoint sets it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine
