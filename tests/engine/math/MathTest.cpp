/*
 * Pins down the conventions of the maths types: angles are in degrees, a positive yaw turns
 * forward towards right, and Euler turns apply in a fixed order. Rotations are mostly judged by
 * what they do to a vector, since a quaternion and its negative are the same rotation. Results
 * that go through trigonometry get a tolerance, while clamped and plain arithmetic ones are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis by itself, which suits vectors of about unit
// length.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 0, 90);
    // Z takes right to up, then X takes up to forward. With X first, right would stay put and the
    // result would be up.
    ExpectNear(q * Vector3::right(), Quaternion::AngleAxis(90, Vector3::right()) * Vector3::up());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward());
}

TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    for (auto c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                   Case{{0, 0, 400}, {0, 0, 40}}}) {
        // The tolerance is wider than the default because these are degrees of up to 350, not unit
        // vectors.
        ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
    }
    // Straight down: yaw and roll share an axis; the rotation still survives the round trip.
    Quaternion q = Quaternion::Euler(90, 30, 0);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    ExpectNear(back * Vector3::right(), q * Vector3::right(), 1e-3f);
}

TEST(QuaternionTest, LookRotationFromToAndInverse) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), {1, 0, 0});
    ExpectNear(look * Vector3::up(), {0, 1, 0});
    // Looking along up leaves up useless as a reference for the roll, so only the forward
    // direction is checked.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
    // A zero vector has no direction, and identity is the defined answer for it.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

    Quaternion ft = Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1});
    ExpectNear(ft * Vector3{1, 0, 0}, {0, 0, 1});
    // Opposite vectors can be joined by a half turn about any perpendicular axis, so only the end
    // point is checked.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
    ExpectNear(Quaternion::Inverse(ft) * (ft * Vector3{0.3f, 0.5f, 0.7f}), {0.3f, 0.5f, 0.7f});
}

TEST(QuaternionTest, LerpTakesTheShorterWayAndStaysNormalised) {
    Quaternion a = Quaternion::Euler(0, 0, 10);
    Quaternion b = Quaternion::Euler(0, 0, 350);
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // 10 and 350 degrees are 20 apart across zero, so the middle is 0. The long way round would
    // give 180 and point left.
    ExpectNear(mid * Vector3::right(), Vector3::right());
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    // A quarter of the 20 degrees between a and b is 5.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.25f), a), 5.0f, 1e-2f);
    EXPECT_EQ(Quaternion::Lerp(a, b, 2.0f), Quaternion::Lerp(a, b, 1.0f));
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The allowed gap grows with the values: 0.5 is nothing at a million, but 0.0001 is too much
    // at 1. Next to zero only a tiny fixed gap is left, which 1e-44 fits into and 1e-30 does not.
    for (auto c : {Case{1.0f, 1.0f + 1e-7f, true}, Case{1.0f, 1.0001f, false}, Case{1e6f, 1e6f + 0.5f, true},
                   Case{0.0f, 1e-44f, true}, Case{0.0f, 1e-30f, false}}) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(MathfTest, ClampLerpInverseLerpMoveTowards) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty range would divide by zero, so it yields 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step never overshoots: 9 + 3 would be 12, so it stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
}

TEST(MatrixTest, TrsInverseAndProjection) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves to (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    // A point on the near plane's centre maps to clip z -1, on the far plane to +1.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 1, 100);
    // Projection needs the division by w that MultiplyPoint does; the 3x4 form used above is for
    // matrices without perspective.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(ColorTest, ByteConversionRoundsAndClamps) {
    EXPECT_EQ(Color::FromBytes(255, 128, 0).ToBytes(), (Color32{255, 128, 0, 255}));
    // 2 clamps to 255 and -1 to 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ((Color{2, -1, 0.5f, 1}).ToBytes(), (Color32{255, 0, 128, 255}));
}

}  // namespace
