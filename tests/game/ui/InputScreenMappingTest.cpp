// Recorded positions fitted to another screen land on the same point of the stage, as the
// engine's own camera projects it at each size.
#include <gtest/gtest.h>

#include "game/ui/InputScreenMapping.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/CameraAdjustFieldOfView.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using App::Core::InputScreenMapping;

struct Size {
    int w, h;
};

// The bool parameter picks the projection, so each test runs once with a perspective camera and
// once with an orthographic one. The tests fit the camera to a screen with FitTo, project world
// points with ScreenOf and compare the result with what Map returns.
class InputScreenMappingTest : public ::testing::TestWithParam<bool> {
protected:
    InputScreenMappingTest() {
        rt.Module<engine::RenderSystem>().SetBackend(engine::CreateNullRenderBackend(540, 960));
        rt.CreateScene("Stage");
        auto* e = engine::Entik::Create("Main Camera");
        // The camera sits 15 units from the plane z = 0, where the world points of the tests lie.
        e->transform()->set_position({0, 0, -15});
        camera = e->AddComponent<engine::Camera>();
        fit = e->AddComponent<ZoLib::CameraAdjustFieldOfView>();
        camera->set_orthographic(GetParam());
    }
    // The camera as the stage scene sets it up at a screen of this size: designed view, then fitted.
    void FitTo(Size s) {
        rt.Module<engine::RenderSystem>().SetScreenSize(s.w, s.h);
        // Adjust changes the camera's values in place. Both are put back to the designed view
        // first, or a second call would start from the previous fit.
        camera->set_fieldOfView(40.0f);
        camera->set_orthographicSize(7.0f);
        fit->Adjust(*camera, s.w, s.h);
    }
    Vector2 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world).xy(); }

    engine::Runtime rt;
    engine::Camera* camera = nullptr;
    ZoLib::CameraAdjustFieldOfView* fit = nullptr;
};

TEST_P(InputScreenMappingTest, APointRecordedAtOneSizeTouchesTheSameStagePointAtAnother) {
    const Size recorded{540, 960};
    // 1080x1920 and 432x768 have the recorded 9:16 shape, 1080x2340 is much taller, 1536x2048
    // wider and 750x1334 a hair narrower.
    for (Size now : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}, Size{432, 768}, Size{750, 1334}}) {
        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{2.5f, 3.0f, 0}, Vector3{-3.1f, -4.2f, 0}}) {
            FitTo(recorded);
            Vector2 then = ScreenOf(world);
            // The camera stays fitted to the new size while Map runs, so Map learns of the
            // recorded screen only through the size it is given.
            FitTo(now);
            Vector2 expected = ScreenOf(world);
            Vector2 mapped = InputScreenMapping::Map(then, {540, 960}, {static_cast<float>(now.w), static_cast<float>(now.h)},
                                                     camera);
            // Half a pixel of the new screen is allowed for rounding.
            EXPECT_NEAR(mapped.x, expected.x, 0.5f) << now.w << "x" << now.h << " world " << world.x << "," << world.y;
            EXPECT_NEAR(mapped.y, expected.y, 0.5f) << now.w << "x" << now.h << " world " << world.x << "," << world.y;
        }
    }
}

TEST_P(InputScreenMappingTest, TheSameShapeScalesExactlyAndTheSameSizeChangesNothing) {
    FitTo({1080, 1920});
    Vector2 p{41.4f, 559.1f};
    // The factor is 2 on both axes: 41.4 becomes 82.8 and 559.1 becomes 1118.2.
    Vector2 doubled = InputScreenMapping::Map(p, {540, 960}, {1080, 1920}, camera);
    EXPECT_NEAR(doubled.x, 82.8f, 1e-3f);
    EXPECT_NEAR(doubled.y, 1118.2f, 1e-3f);
    EXPECT_EQ(InputScreenMapping::Map(p, {540, 960}, {540, 960}, camera), p);
    // Without a camera, a plain proportional mapping.
    Vector2 plain = InputScreenMapping::Map(p, {540, 960}, {1080, 2340}, nullptr);
    // Each axis scales on its own here: x by 1080 / 540 = 2, y by 2340 / 960 = 2.4375, which takes
    // 559.1 to about 1362.8.
    EXPECT_NEAR(plain.x, 82.8f, 1e-3f);
    EXPECT_NEAR(plain.y, 559.1f * 2340.0f / 960.0f, 1e-2f);
    // No recorded size: positions are taken as they are.
    EXPECT_EQ(InputScreenMapping::Map(p, {0, 0}, {1080, 1920}, camera), p);
}

INSTANTIATE_TEST_SUITE_P(Cameras, InputScreenMappingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

}  // namespace
