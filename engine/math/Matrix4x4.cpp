/*
 * Builds transform and projection matrices and applies, combines and inverts them. Vectors are
 * columns, so translation sits in the last column and a product applies its right-hand matrix
 * first. Points take the translation and directions do not; only MultiplyPoint divides by w, which
 * a perspective matrix needs.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Scale applies first, then rotation, then translation, because each column of the rotation is
// multiplied by the scale of its own axis. The quaternion is normalised first, as the formulas
// hold for unit length only.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Quaternion q = r.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 out;
    out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    out.m[0][1] = 2 * (xy - wz) * s.y;
    out.m[0][2] = 2 * (xz + wy) * s.z;
    out.m[1][0] = 2 * (xy + wz) * s.x;
    out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    out.m[1][2] = 2 * (yz - wx) * s.z;
    out.m[2][0] = 2 * (xz - wy) * s.x;
    out.m[2][1] = 2 * (yz + wx) * s.y;
    out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

// The planes must differ and aspect must not be 0. With n = 1 and f = 3 the z row is 2z - 3: z = 1
// gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1 after the divide by w.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    float cot = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 out;
    out.m[0][0] = cot / aspect;
    out.m[1][1] = cot;
    // Left-handed: visible points have positive view z; w takes z.
    out.m[2][2] = (f + n) / (f - n);
    out.m[2][3] = -2.0f * f * n / (f - n);
    out.m[3][2] = 1.0f;
    // A new matrix starts as identity, so this 1 has to be cleared for w to be z alone.
    out.m[3][3] = 0.0f;
    return out;
}

// Maps each range linearly to [-1, 1], so opposite planes must differ. With n = 1 and f = 3, z
// becomes z - 2.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.m[0][0] = 2.0f / (r - l);
    out.m[1][1] = 2.0f / (t - b);
    out.m[2][2] = 2.0f / (f - n);
    out.m[0][3] = -(r + l) / (r - l);
    out.m[1][3] = -(t + b) / (t - b);
    out.m[2][3] = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[r][k] * o.m[k][c];
            out.m[r][c] = s;
        }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
            m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A w of 0 has no finite point; the coordinates are then returned undivided.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row, so it agrees with MultiplyPoint only when that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m[c][r];
    return out;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting; a singular matrix gives identity.
    float a[4][8];
    // The left half starts as this matrix and the right half as identity. The row operations that
    // turn the left into identity turn the right into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The pivot is the largest entry left in the column, so a tiny one means no usable row
        // remains.
        if (std::fabs(a[pivot][col]) < 1e-12f) return identity();
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        float inv = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Clears the column above the pivot as well as below, so no back substitution is needed
        // afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            float f = a[r][col];
            if (f == 0.0f) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = a[r][c + 4];
    return out;
}

}  // namespace engine
