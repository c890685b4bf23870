/*
 * Checks the camera's conversions between world, screen and viewport space, and how the main
 * camera is chosen. A parameterized test sends a world point to the screen and back, then along a
 * ray, for both projections and for turned cameras. The remaining tests use views whose numbers
 * can be worked out by hand. Screen coordinates are in pixels from the bottom left, viewport
 * coordinates run from 0 to 1, and in both z is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestScene.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Compares each component by itself, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
struct ProjectionCase {
    const char* name;
    bool orthographic;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Vector3 worldPoint;
};

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjection, ScreenPointToRayAndWorldToScreenPointAgree) {
    const auto& c = GetParam();
    RenderTestScene scene(320, 480);
    Camera* cam = scene.AddCamera(c.cameraPosition, c.orthographic);
    cam->transform()->set_eulerAngles(c.cameraEuler);
    // Both lens settings are given in every case. Only the one that fits the projection matters:
    // the field of view for perspective, the size for orthographic.
    cam->set_fieldOfView(50);
    cam->set_orthographicSize(4);

    Vector3 screen = cam->WorldToScreenPoint(c.worldPoint);
    // Back from the screen at the reported depth lands on the same point.
    ExpectNear(cam->ScreenToWorldPoint(screen), c.worldPoint);
    // The ray through that screen point passes through the world point, in front of the camera.
    Ray ray = cam->ScreenPointToRay(screen);
    Vector3 toPoint = c.worldPoint - ray.origin;
    // The dot product is the distance along the ray only because the direction has unit length.
    // GetPoint then lands on the foot of the perpendicular, which equals the world point only if
    // the ray passes through it.
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectNear(ray.GetPoint(along), c.worldPoint);
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraProjection,
                         ::testing::Values(ProjectionCase{"PerspectiveAhead", false, {0, 0, -10}, {0, 0, 0}, {1, 2, 3}},
                                           ProjectionCase{"PerspectiveTurned", false, {3, 1, -5}, {20, -35, 10}, {-2, 0.5f, 4}},
                                           ProjectionCase{"OrthographicAhead", true, {0, 0, -10}, {0, 0, 0}, {2, -3, 5}},
                                           ProjectionCase{"OrthographicTurned", true, {1, 2, -8}, {0, 30, 0}, {4, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, PerspectiveProjectionMatchesTheFieldOfView) {
    RenderTestScene scene(200, 100);
    Camera* cam = scene.AddCamera({0, 0, -10}, false);
    cam->set_fieldOfView(90);
    // At distance 10 a 90-degree view spans 10 units above and below the centre line.
    ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {100, 100, 10});
    // The view is 200 by 100 pixels, so the centre is (100, 50). The lower edge of the view maps
    // to y = 0, and z is the distance of 10 from the camera.
    ExpectNear(cam->WorldToScreenPoint({0, -10, 0}), {100, 0, 10});
    // Aspect 2: the horizontal half-extent is twice the vertical one.
    ExpectNear(cam->WorldToScreenPoint({20, 0, 0}), {200, 50, 10});
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST(CameraTest, OrthographicViewportAndVisibleSize) {
    RenderTestScene scene(300, 600);
    Camera* cam = scene.AddCamera({5, 5, -1}, true);
    // The size is half the visible height: 6 units above and below the camera's y of 5, so y = 11
    // is the top edge.
    cam->set_orthographicSize(6);
    ExpectNear(cam->WorldToViewportPoint({5, 11, 3}), {0.5f, 1.0f, 4});
    // At aspect 300 / 600 = 0.5 the half width is 3, so x = 5 - 3 = 2 is the left edge. The depth
    // is 3 - (-1) = 4.
    ExpectNear(cam->WorldToViewportPoint({2, 5, 3}), {0.0f, 0.5f, 4});
    // Half the viewport width: 6 * 0.5 aspect.
    ExpectNear(cam->ViewportToWorldPoint({1, 0, 1}), {8, -1, 0});
}

TEST(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    RenderTestScene scene(64, 64);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = scene.AddCamera({0, 0, -1}, false);
    // The tag has to be taken off, because a camera from AddCamera otherwise counts as the main
    // one, as the next camera shows.
    other->entik()->set_tag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = scene.AddCamera({0, 0, -2}, false);
    EXPECT_EQ(Camera::main(), main);
    // A disabled camera is passed over even though its tag is unchanged.
    main->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->set_enabled(true);
    Object::DestroyImmediate(main->entik());
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the untagged camera is left: it is listed among all cameras, yet never becomes the main
    // one.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(CameraTest, DepthTextureModeFlagsCombine) {
    RenderTestScene scene(64, 64);
    Camera* cam = scene.AddCamera({0, 0, -1}, false);
    cam->set_depthTextureMode(DepthTextureMode::Depth);
    // The new flag is combined with the flags read back, so Depth is still set afterwards.
    cam->set_depthTextureMode(cam->depthTextureMode() | DepthTextureMode::DepthNormals);
    EXPECT_TRUE(HasFlag(cam->depthTextureMode(), DepthTextureMode::Depth));
    EXPECT_TRUE(HasFlag(cam->depthTextureMode(), DepthTextureMode::DepthNormals));
    EXPECT_FALSE(HasFlag(cam->depthTextureMode(), DepthTextureMode::MotionVectors));
}

}  // namespace
