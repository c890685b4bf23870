// Cameras drawing through the depth buffer: surfaces that cross, glass in front of and behind
// walls, the depth clear of a second camera, and what is split for sorting and what is not.
#include <gtest/gtest.h>

#include "RenderTestScene.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Two quads crossing in an X seen from the front: each is nearer on one side of the crossing.
// Sorting whole triangles cannot draw this; only a depth test can, right up to the crossing.
TEST(DepthBufferTest, CrossingSurfacesMeetAlongTheirIntersection) {
    RenderTestScene scene(200, 200);
    Camera* cam = scene.AddCamera({0, 0, -10}, false);
    cam->set_fieldOfView(60);
    auto red = RenderTestScene::Unlit(Color::red());
    auto blue = RenderTestScene::Unlit(Color::blue());
    red->SetFloat("_Cull", 0);
    blue->SetFloat("_Cull", 0);
    // Red turned so its right side comes nearer, blue so its left side does.
    scene.AddMesh("Red", PrimitiveMeshes::Quad({6, 6}), {0, 0, 0}, red)->transform()->set_eulerAngles({0, 30, 0});
    scene.AddMesh("Blue", PrimitiveMeshes::Quad({6, 6}), {0, 0, 0}, blue)->transform()->set_eulerAngles({0, -30, 0});
    scene.Render();
    for (int dx : {3, 10, 30}) {
        for (int y : {60, 100, 140}) {
            EXPECT_TRUE(IsColor(scene.Pixel(100 + dx, y), 255, 0, 0)) << "right of the crossing by " << dx << ", row " << y;
            EXPECT_TRUE(IsColor(scene.Pixel(100 - dx, y), 0, 0, 255)) << "left of the crossing by " << dx << ", row " << y;
        }
    }
}

// A thin strip lying on a large platform's face, as a drawn line rests on a stage platform:
// the platform must not show through anywhere along the strip.
TEST(DepthBufferTest, NoSpeckOfAPlatformShowsThroughAStripLyingOnIt) {
    RenderTestScene scene(300, 300);
    Camera* cam = scene.AddCamera({0, 4, -12}, false);
    cam->set_fieldOfView(60);
    cam->transform()->set_eulerAngles({20, 0, 0});
    scene.AddMesh("Platform", PrimitiveMeshes::Box({12, 1, 4}), {0, 0, 0}, RenderTestScene::Unlit(Color::gray()));
    // The strip's base sits a hair above the platform's top, along the whole face.
    auto* strip = scene.AddMesh("Strip", PrimitiveMeshes::Box({10, 0.2f, 0.4f}), {0, 0.601f, -1.5f},
                                RenderTestScene::Unlit(Color::green()));
    strip->transform()->set_eulerAngles({0, 8, 0});
    scene.Render();
    // Where the strip's middle projects, every pixel on a line along it is green.
    int greenRun = 0, greyInside = 0;
    for (float t = -0.45f; t <= 0.45f; t += 0.01f) {
        Vector3 world = strip->transform()->TransformPoint({t * 10, 0.1f, 0});  // the top face's centre line
        Vector3 s = cam->WorldToScreenPoint(world);
        Color32 p = scene.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        if (IsColor(p, 0, 255, 0)) ++greenRun;
        else if (IsColor(p, 128, 128, 128, 10)) ++greyInside;
    }
    EXPECT_EQ(greyInside, 0);
    EXPECT_GT(greenRun, 80);
}

TEST(DepthBufferTest, GlassBlendsOverWhatIsBehindAndHidesBehindWhatIsInFront) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, true);
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    glass->set_color(Color{1, 1, 1, 0.5f});
    // Left: glass in front of a red wall. Right: glass behind a red wall.
    scene.AddMesh("GlassFront", PrimitiveMeshes::Quad({4, 4}), {-2.5f, 0, -1}, glass);
    scene.AddMesh("WallLeft", PrimitiveMeshes::Quad({4, 4}), {-2.5f, 0, 0}, RenderTestScene::Unlit(Color::red()));
    scene.AddMesh("WallRight", PrimitiveMeshes::Quad({4, 4}), {2.5f, 0, 0}, RenderTestScene::Unlit(Color::red()));
    scene.AddMesh("GlassBehind", PrimitiveMeshes::Quad({4, 4}), {2.5f, 0, 1}, glass);
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(25, 50), 255, 128, 128, 3));
    EXPECT_TRUE(IsColor(scene.Pixel(75, 50), 255, 0, 0, 0));
}

TEST(DepthBufferTest, ASecondCameraClearingDepthDrawsOverTheFirst) {
    for (bool clearDepth : {true, false}) {
        RenderTestScene scene(64, 64);
        Camera* first = scene.AddCamera({0, 0, -10}, true);
        first->set_cullingMask(1 << 0);
        Camera* second = scene.AddCamera({0, 0, -10}, true);
        second->set_depth(1);
        second->set_cullingMask(1 << 3);
        second->set_clearFlags(clearDepth ? CameraClearFlags::Depth : CameraClearFlags::Nothing);
        scene.AddMesh("Near", PrimitiveMeshes::Quad({8, 8}), {0, 0, -5}, RenderTestScene::Unlit(Color::red()));
        auto* farQuad = scene.AddMesh("Far", PrimitiveMeshes::Quad({8, 8}), {0, 0, 5}, RenderTestScene::Unlit(Color::blue()));
        farQuad->entik()->set_layer(3);
        scene.Render();
        if (clearDepth) EXPECT_TRUE(IsColor(scene.Pixel(32, 32), 0, 0, 255, 0));
        else EXPECT_TRUE(IsColor(scene.Pixel(32, 32), 255, 0, 0, 0));
    }
}

struct SplitCase {
    const char* name;
    const char* shader;
    float tiltDeg;
    bool split;
};

class BackgroundSplit : public ::testing::TestWithParam<SplitCase> {};

// A screen-filling quad costs two triangles unless it is blended and its depth varies, the one
// case where finer pieces sort better against other blended geometry.
TEST_P(BackgroundSplit, OnlyBlendedSurfacesWhoseDepthVariesAreSplit) {
    const auto& c = GetParam();
    RenderTestScene scene(400, 400);
    Camera* cam = scene.AddCamera({0, 0, -10}, false);
    cam->set_fieldOfView(60);
    auto m = std::make_shared<Material>(c.shader);
    m->set_color(Color{0.2f, 0.6f, 0.9f, std::string(c.shader) == "Unlit/Color" ? 1.0f : 0.8f});
    m->SetFloat("_Cull", 0);
    scene.AddMesh("Background", PrimitiveMeshes::Quad({12, 12}), {0, 0, 2}, m)->transform()->set_eulerAngles({c.tiltDeg, 0, 0});
    scene.Render();
    int drawn = scene.render().lastFrameStats().trianglesDrawn;
    if (c.split) EXPECT_GT(drawn, 8);
    else EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(IsColor(scene.Pixel(200, 200), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BackgroundSplit,
                         ::testing::Values(SplitCase{"OpaqueFacing", "Unlit/Color", 0, false},
                                           SplitCase{"OpaqueTilted", "Unlit/Color", 50, false},
                                           SplitCase{"BlendedFacing", "Unlit/Transparent", 0, false},
                                           SplitCase{"BlendedTilted", "Unlit/Transparent", 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mesh thrown far out of the world draws nothing and offers nothing to the backend.
TEST(DepthBufferTest, AMeshFarOutsideTheViewDrawsNothing) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, false);
    scene.AddMesh("Gone", PrimitiveMeshes::Box({50, 50, 1}), {0, -1e6f, 0}, RenderTestScene::Unlit(Color::red()));
    scene.AddMesh("Behind", PrimitiveMeshes::Box({5, 5, 1}), {0, 0, -40}, RenderTestScene::Unlit(Color::red()));
    scene.Render();
    EXPECT_EQ(scene.render().lastFrameStats().trianglesDrawn, 0);
    EXPECT_EQ(scene.render().lastFrameStats().drawCalls, 0);
    EXPECT_EQ(scene.render().lastFrameStats().trianglesSubmitted, 24);
}

}  // namespace
