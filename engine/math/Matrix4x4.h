#pragma once
// A 4x4 matrix acting on column vectors; m[row][column].
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    // Perspective projection to clip space with z in [-1, 1]; the camera looks along +z.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;      // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine transforms only
    Vector3 MultiplyVector(Vector3 v) const;     // ignores translation
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

}  // namespace engine
