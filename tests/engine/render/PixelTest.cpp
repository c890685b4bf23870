// What the software backend draws: geometry lands on the pixels the camera maths says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "RenderTestScene.h"
#include "engine/render/Light.h"

using namespace engine;
using namespace engine::testing;

namespace {

// One projection and the rectangle it should give. The name goes into the generated test's name,
// so it has to be unique and hold only letters, digits and underscores.
struct QuadCase {
    const char* name;
    bool orthographic;
    // The quad's expected screen rectangle (pixels, y up), worked out by hand below.
    float left, right, bottom, top;
};

// A 200 x 200 screen, camera at (0, 0, -10) looking along +z, a 2 x 2 quad centred on (2, 1, 0).
// Perspective, 60 degrees: one unit at distance 10 spans 100 * cot(30) / 10 = 17.32 pixels, so
// the quad spans x 100 + 17.32 * (1 .. 3) and y 100 + 17.32 * (0 .. 2).
// Orthographic, half-height 5: 20 pixels per unit, x 120 .. 160 and y 100 .. 140.
class QuadPlacement : public ::testing::TestWithParam<QuadCase> {};

// Samples the centre, two opposite corners and a point beyond each side, so a quad that is
// shifted, mirrored or wrongly scaled fails at least one check. Red is tested 2 pixels inside the
// edges and black 3 pixels outside, which leaves the rounding of the edge itself open. In
// perspective the left edge is 117.32, so black is read at column 114.
TEST_P(QuadPlacement, QuadAtAKnownWorldPositionCoversTheExpectedPixels) {
    const auto& c = GetParam();
    RenderTestScene scene(200, 200);
    Camera* cam = scene.AddCamera({0, 0, -10}, c.orthographic, Color::black());
    // Both values are set for either case. The field of view gives the 17.32 pixels per unit, and
    // the half-height of 5 gives 100 / 5 = 20.
    cam->set_fieldOfView(60);
    cam->set_orthographicSize(5);
    scene.AddMesh("Quad", PrimitiveMeshes::Quad({2, 2}), {2, 1, 0}, RenderTestScene::Unlit(Color::red()));
    scene.Render();

    auto red = [&](float x, float y) { return IsColor(scene.Pixel(static_cast<int>(x), static_cast<int>(y)), 255, 0, 0); };
    auto black = [&](float x, float y) { return IsColor(scene.Pixel(static_cast<int>(x), static_cast<int>(y)), 0, 0, 0); };
    float cx = (c.left + c.right) / 2, cy = (c.bottom + c.top) / 2;
    EXPECT_TRUE(red(cx, cy));
    EXPECT_TRUE(red(c.left + 2, c.bottom + 2));
    EXPECT_TRUE(red(c.right - 2, c.top - 2));
    EXPECT_TRUE(black(c.left - 3, cy));
    EXPECT_TRUE(black(c.right + 3, cy));
    EXPECT_TRUE(black(cx, c.bottom - 3));
    EXPECT_TRUE(black(cx, c.top + 3));
    // The camera agrees with the pixels.
    Vector3 centre = cam->WorldToScreenPoint({2, 1, 0});
    // Half a pixel of slack is enough here because nothing is rasterised: (2, 1, 0) maps to 100 +
    // 2 * 17.32 = 134.64 across and 117.32 up.
    EXPECT_NEAR(centre.x, cx, 0.5f);
    EXPECT_NEAR(centre.y, cy, 0.5f);
}

// Pixels per unit at distance 10, from 100 * cot(30) / 10.
constexpr float k = 17.3205f;
INSTANTIATE_TEST_SUITE_P(Cameras, QuadPlacement,
                         ::testing::Values(QuadCase{"Perspective", false, 100 + k, 100 + 3 * k, 100, 100 + 2 * k},
                                           QuadCase{"Orthographic", true, 120, 160, 100, 140}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, true);
    // Added near first, so drawing in order would leave the far one on top.
    scene.AddMesh("Near", PrimitiveMeshes::Quad({4, 4}), {0, 0, 0}, RenderTestScene::Unlit(Color::green()));
    scene.AddMesh("Far", PrimitiveMeshes::Quad({8, 8}), {0, 0, 5}, RenderTestScene::Unlit(Color::blue()));
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 0, 255, 0));
    // This point is 35 pixels above the centre. It has to lie beyond the near quad's half-height
    // of 2 units but within the far one's 4, so the test relies on the camera's default
    // orthographic size being between about 2.9 and 5.7.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 85), 0, 0, 255));
}

TEST(PixelTest, BackFacesAreCulledUnlessTheMaterialTurnsCullingOff) {
    RenderTestScene scene(100, 100);
    Camera* cam = scene.AddCamera({0, 0, 10}, true);
    cam->transform()->set_eulerAngles({0, 180, 0});  // looking at the quad's back
    auto culled = RenderTestScene::Unlit(Color::red());
    scene.AddMesh("Back", PrimitiveMeshes::Quad({4, 4}), {0, 0, 0}, culled);
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 0, 0, 0));
    // The test still holds the material it gave the renderer, so this change reaches the next
    // Render without assigning it again.
    culled->SetFloat("_Cull", 0);
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 255, 0, 0));
}

TEST(PixelTest, LitSurfacesFollowTheLightAndEmissionAddsGlow) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, true);
    auto* light = Entik::Create("Light");
    light->AddComponent<Light>()->set_ambient(0.2f);
    auto lit = std::make_shared<Material>("Standard");
    lit->set_color(Color{0.5f, 0.5f, 0.5f, 1});
    scene.AddMesh("Quad", PrimitiveMeshes::Quad({10, 10}), {0, 0, 0}, lit);

    light->transform()->set_eulerAngles({0, 0, 0});  // shining straight at the quad's front
    scene.Render();
    Color32 full = scene.Pixel(50, 50);
    // 0.5 * 1.2 = 0.6, and 0.6 * 255 = 153.
    EXPECT_TRUE(IsColor(full, 153, 153, 153, 4));  // 0.5 * (0.2 ambient + 1 diffuse)

    light->transform()->set_eulerAngles({0, 180, 0});  // from behind: ambient only
    scene.Render();
    // The diffuse part must stop at zero rather than go negative, which leaves 0.5 * 0.2 * 255 =
    // 25.5.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 26, 26, 26, 4));

    lit->EnableKeyword("_EMISSION");
    lit->SetColor("_EmissionColor", Color{0.4f, 0.4f, 0.4f, 0.4f});
    scene.Render();
    // Emission is added after lighting and is not scaled by the grey main colour: 0.1 + 0.4 = 0.5,
    // about 128.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 128, 128, 128, 4));
    // The emission colour stays set, so this shows that the keyword alone decides whether it
    // counts.
    lit->DisableKeyword("_EMISSION");
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 26, 26, 26, 4));
}

TEST(PixelTest, VertexColoursTextureAndMainColourMultiply) {
    RenderTestScene scene(100, 100);
    scene.AddCamera({0, 0, -10}, true);
    auto mesh = PrimitiveMeshes::Quad({10, 10});
    mesh->set_colors(std::vector<Color>(4, Color{1, 0.5f, 1, 1}));
    auto m = RenderTestScene::Unlit(Color{0.5f, 1, 1, 1});
    m->set_mainTexture(Texture2D::Solid(Color{1, 1, 0, 1}));
    scene.AddMesh("Quad", mesh, {0, 0, 0}, m);
    scene.Render();
    // Each channel is the product of material, vertex colour and texture: red 0.5 * 1 * 1, green 1
    // * 0.5 * 1, blue 1 * 1 * 0.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 50), 128, 128, 0, 4));
}

TEST(PixelTest, ClippingAtTheNearPlaneKeepsWhatIsInFront) {
    RenderTestScene scene(100, 100);
    Camera* cam = scene.AddCamera({0, 0.5f, -1}, false);
    cam->set_fieldOfView(90);
    // A floor running from behind the camera to far ahead of it.
    auto both = RenderTestScene::Unlit(Color::white());
    both->SetFloat("_Cull", 0);
    auto* floor = scene.AddMesh("Floor", PrimitiveMeshes::Quad({20, 40}), {0, 0, 0}, both);
    // Turned flat, the 40-unit side runs from z -20 to 20 while the camera stands at z -1, so the
    // floor's triangles cross the near plane and must be cut there instead of being dropped or
    // projected from behind.
    floor->transform()->set_eulerAngles({90, 0, 0});
    scene.Render();
    // With a 90 degree view, this pixel looks down at the floor about half a unit ahead, and the
    // one at height 95 looks above the horizon.
    EXPECT_TRUE(IsColor(scene.Pixel(50, 5), 255, 255, 255));
    EXPECT_TRUE(IsColor(scene.Pixel(50, 95), 0, 0, 0));
    EXPECT_GT(scene.render().lastFrameStats().trianglesDrawn, 0);
}

TEST(PixelTest, CullingMaskHidesLayers) {
    RenderTestScene scene(50, 50);
    Camera* cam = scene.AddCamera({0, 0, -10}, true);
    auto* r = scene.AddMesh("Quad", PrimitiveMeshes::Quad({10, 10}), {0, 0, 0}, RenderTestScene::Unlit(Color::red()));
    r->entik()->set_layer(5);
    // Clears only bit 5, the quad's layer; the -1 further down has every bit set.
    cam->set_cullingMask(~(1 << 5));
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(25, 25), 0, 0, 0));
    cam->set_cullingMask(-1);
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(25, 25), 255, 0, 0));
}

TEST(PixelTest, ScreenshotWritesThePresentedFrame) {
    RenderTestScene scene(64, 32);
    scene.AddCamera({0, 0, -10}, true, Color{0, 0, 1, 1});
    scene.Render();
    auto path = std::filesystem::temp_directory_path() / "vorro_render_shot.png";
    ASSERT_TRUE(scene.render().SaveScreenshot(path.string()));
    auto png = Texture2D::LoadPNG(path.string());
    // An assertion that stops the test, since the lines below dereference the loaded image.
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 64);
    EXPECT_EQ(png->height(), 32);
    EXPECT_TRUE(IsColor(png->GetPixel(10, 10), 0, 0, 255));
    std::filesystem::remove(path);
}

}  // namespace
