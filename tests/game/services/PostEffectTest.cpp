/*
 * Runs ZoLib::PostEffect over a small rendered scene on a 64x64 software surface and judges it by
 * the colour of one pixel, its camera's flags and the log. The fixture places a red quad in front
 * of where the cameras stand, so what comes out of the effect can be told from what went in.
 * Cameras are built from JSON through the prefab reader, which makes the material path and
 * component wiring part of what is checked. A test has to run a frame before reading the pixel,
 * since drawing and the effect's start both happen there.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/services/EffectsComponents.h"
#include "game/services/PostEffect.h"

using namespace engine;

namespace {

class PostEffectTest : public ::testing::Test {
protected:
    // Component types and render assets are registered before the asset root is opened, so that
    // the type names in the JSON and the material path can be resolved when a test builds its
    // camera.
    PostEffectTest() {
        RegisterRenderComponents(ComponentRegistry::Get());
        RegisterRenderAssets();
        RegisterEffectsComponents(ComponentRegistry::Get());
        InitAssets(VORRO_ASSET_DIR);
        rt.Module<RenderSystem>().SetBackend(CreateSoftwareRenderBackend(64, 64));
        // A red screen, filled by a quad in front of the camera.
        auto* quad = Entik::Create("Quad");
        quad->AddComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Quad({40, 40}));
        auto red = std::make_shared<Material>("Unlit/Color");
        red->set_color(Color{0.8f, 0.1f, 0.1f, 1});
        quad->AddComponent<MeshRenderer>()->set_sharedMaterial(red);
    }

    // The template stays in the fixture, so it outlives the instance's use in the test; a second
    // call would replace it. The returned pointer belongs to the scene, not to the caller.
    Entik* CameraFrom(const char* json) {
        prefab = ReadPrefabJson(nlohmann::json::parse(json), "camera");
        return Instantiate(prefab.get());
    }

    // Reads back whatever was drawn last, so a change to the scene shows here only after another
    // frame.
    Color32 Centre() {
        auto& render = rt.Module<RenderSystem>();
        RenderTexture frame(64, 64);
        render.backend().ReadPixels({0, 0, 64, 64}, frame);
        return frame.GetPixel(32, 32);
    }

    Runtime rt;
    std::unique_ptr<Entik> prefab;
};

TEST_F(PostEffectTest, DrawsTheCameraImageThroughItsMaterial) {
    Entik* camera = CameraFrom(R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographic": true, "clearFlags": "SolidColor"},
                       {"type": "PostEffect", "material": "Effects/PostEffect"}]})");
    auto* effect = camera->GetComponent<ZoLib::PostEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->material, nullptr);
    rt.Frame();
    // The shipped material drops the colour: the red turns an even grey.
    Color32 c = Centre();
    EXPECT_NEAR(c.r, c.g, 2);
    EXPECT_NEAR(c.g, c.b, 2);
    // Equal channels alone would also fit a black picture; this floor rules that out.
    EXPECT_GT(c.r, 40);
    // With the effect off the same scene must come out red again, which shows that the grey came
    // from the material and not from the quad.
    effect->set_enabled(false);
    rt.Frame();
    c = Centre();
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 50);
}

TEST_F(PostEffectTest, StartingAddsDepthNormalsToWhatTheCameraAlreadyRenders) {
    Entik* camera = CameraFrom(R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera"}, {"type": "PostEffect"}]})");
    auto* cam = camera->GetComponent<Camera>();
    // Set before the first frame, so a start that overwrote the mode instead of adding to it would
    // lose this flag.
    cam->set_depthTextureMode(DepthTextureMode::Depth);
    auto* effect = camera->GetComponent<ZoLib::PostEffect>();
    // Instantiating does not fill the camera reference yet; the first frame does.
    EXPECT_EQ(effect->cam, nullptr);
    rt.Frame();
    EXPECT_EQ(effect->cam.get(), cam);
    EXPECT_TRUE(HasFlag(cam->depthTextureMode(), DepthTextureMode::DepthNormals));
    EXPECT_TRUE(HasFlag(cam->depthTextureMode(), DepthTextureMode::Depth));
    EXPECT_FALSE(HasFlag(cam->depthTextureMode(), DepthTextureMode::MotionVectors));
}

TEST_F(PostEffectTest, WithoutAMaterialTheImageIsCopiedUnchanged) {
    CameraFrom(R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographic": true}, {"type": "PostEffect"}]})");
    LogCapture capture;
    rt.Frame();
    Color32 c = Centre();
    // The quad's red is 0.8 * 255 = 204 and its green 0.1 * 255 = 25.5, about 26, so an untouched
    // copy has to land within 3 of both.
    EXPECT_NEAR(c.r, 204, 3);
    EXPECT_NEAR(c.g, 26, 3);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(PostEffectTest, OnAnObjectWithoutACameraItSaysSoOnce) {
    auto* e = Entik::Create("NotACamera");
    LogCapture capture;
    auto* effect = e->AddComponent<ZoLib::PostEffect>();
    rt.RunFrames(3);
    EXPECT_EQ(effect->cam, nullptr);
    // Three frames ran, so a complaint repeated per frame would give more than one error.
    EXPECT_EQ(capture.Errors().size(), 1u);
}

}  // namespace
