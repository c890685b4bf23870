// Pictures of a wavy stroke while it is drawn and after it has fallen onto a shelf.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "StageTestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/stage/Line.h"

using namespace engine;
using App::Vorro::Line;

namespace {

// Draws the stroke with the software renderer, saves a picture, lets the stroke fall and saves
// another. One pixel on the stroke's original path is read from both: dark while drawn, background
// afterwards.
TEST(LinePictureTest, AWavyStrokeWhileDrawnAndAfterItFell) {
    vorro_test::StageTestWorld world;
    world.rt.Module<RenderSystem>().SetBackend(CreateSoftwareRenderBackend(540, 960));
    auto* cam = Entik::Create("Camera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5.0f);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    // The channels add up to 702, well over the 600 that counts as empty below; ink has to stay
    // under 300.
    camera->set_backgroundColor(Color::FromBytes(240, 236, 226));
    Entik::Create("Light")->AddComponent<Light>();

    // A shelf to land on, drawn as a grey box.
    Entik* shelf = world.Ground({0, -3, 0}, {4, 0.4f});
    shelf->AddComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Box({4, 0.4f, 1}));
    auto grey = std::make_shared<Material>("Standard");
    grey->set_color(Color::FromBytes(120, 126, 136));
    shelf->AddComponent<MeshRenderer>()->set_sharedMaterial(grey);

    Line* line = world.Spawn("Line", Vector3::zero())->GetComponent<Line>();
    for (int i = 0; i <= 40; ++i) {
        // x runs from -2 to 2, the width of the shelf. Step 20 lands on x = 0, where the sine is 0
        // and y is 1.5, the point probed below.
        float x = -2.0f + i * 0.1f;
        line->AddPoints({x, 1.5f + std::sin(x * 3.0f) * 0.6f, 0});
    }
    world.rt.Frame();
    std::string folder = std::string(VORRO_BINARY_DIR) + "/screenshots/line";
    std::filesystem::create_directories(folder);
    auto& render = world.rt.Module<RenderSystem>();
    ASSERT_TRUE(render.SaveScreenshot(folder + "/drawn.png"));

    // The stroke's ink shows where it was drawn.
    auto drawn = Texture2D::LoadPNG(folder + "/drawn.png");
    Vector3 p = camera->WorldToScreenPoint({0.0f, 1.5f, 0});
    Color32 ink = drawn->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_LT(ink.r + ink.g + ink.b, 300);

    auto* host = Entik::Create("host")->AddComponent<Component>();
    // Done() is a coroutine, so it needs a component to run it.
    host->StartCoroutine(line->Done());
    world.rt.RunFrames(150);
    ASSERT_TRUE(render.SaveScreenshot(folder + "/fallen.png"));
    auto fallen = Texture2D::LoadPNG(folder + "/fallen.png");
    // Same pixel as before: p was computed once and the camera has not moved.
    Color32 empty = fallen->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(empty.r + empty.g + empty.b, 600);
}

}  // namespace
