/*
 * Checks a camera blur that fades in and out, both by its reported strength and by the pixels of
 * rendered frames. The fixture registers the components and fixes the frame time, and
 * BlurredCamera then builds a camera with its blur disabled and a white quad whose right edge lies
 * in the middle of the screen. Tests start or end the blur, run whole frames, and look at the
 * strength or at the red level on either side of that edge. BlurredCamera has to come before the
 * first frame, since it also installs the render backend.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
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
#include "game/services/FastBlur.h"

using namespace engine;

namespace {

// Play rounds to the nearest frame count instead of truncating, so 0.1 s is 5 frames even if the
// float quotient falls just short of 5.
constexpr float kFrame = 0.02f;

class FastBlurTest : public ::testing::Test {
protected:
    FastBlurTest() {
        // The registrations come before any prefab is read, because BlurredCamera names its
        // component types as strings in JSON.
        RegisterRenderComponents(ComponentRegistry::Get());
        RegisterRenderAssets();
        RegisterEffectsComponents(ComponentRegistry::Get());
        InitAssets(VORRO_ASSET_DIR);
        rt.SetFixedFrameTime(kFrame);
    }

    // A camera on a black screen looking at a white quad over the left half of the view, its
    // blur set up as a scene file would, switched off until asked for.
    FastBlur* BlurredCamera(int width, int height) {
        auto& render = rt.Module<RenderSystem>();
        render.SetBackend(CreateSoftwareRenderBackend(width, height));
        auto doc = nlohmann::json::parse(R"({"name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": [0, 0, -10]},
            "components": [
              {"type": "Camera", "orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
               "backgroundColor": [0, 0, 0, 1]},
              {"type": "FastBlur", "_material": "Effects/FastBlur"}]})");
        prefab = ReadPrefabJson(doc, "blur camera");
        Entik* camera = Instantiate(prefab.get());
        auto* blur = camera->GetComponent<FastBlur>();
        blur->set_enabled(false);
        // The orthographic size of 5 is half the view's height, so this is half its width. At 160
        // by 160 it is 5, and a quad that wide centred on -2.5 spans -5 to 0, which puts its right
        // edge at pixel column 80. The product starts with a float, so the division does not
        // truncate.
        float halfWidth = 5.0f * width / height;
        auto* quad = Entik::Create("Quad");
        quad->transform()->set_position({-halfWidth / 2, 0, 0});
        quad->AddComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Quad({halfWidth, 20}));
        auto white = std::make_shared<Material>("Unlit/Color");
        white->set_color(Color::white());
        quad->AddComponent<MeshRenderer>()->set_sharedMaterial(white);
        return blur;
    }

    // Red level of a screen pixel (y up from the bottom) in the last frame.
    int Red(int x, int y) {
        auto& render = rt.Module<RenderSystem>();
        RenderTexture frame(render.screenWidth(), render.screenHeight());
        render.backend().ReadPixels({0, 0, render.screenWidth(), render.screenHeight()}, frame);
        return frame.GetPixel(x, y).r;
    }

    // Frames for `seconds` of play; a tween made between frames first moves in the next one.
    void Play(float seconds) { rt.RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Members are destroyed in reverse order, so the runtime declared first outlives the prefab.
    Runtime rt;
    std::unique_ptr<Entik> prefab;
};

TEST_F(FastBlurTest, TheSceneFieldsAndDefaultsAreRead) {
    FastBlur* blur = BlurredCamera(80, 80);
    EXPECT_FLOAT_EQ(blur->blurSize(), 10.0f);
    // An ASSERT, because the next line dereferences the material.
    ASSERT_NE(blur->material(), nullptr);
    EXPECT_NE(blur->material()->shaderName().find("Blur"), std::string::npos);
    EXPECT_FALSE(blur->isBlurOn());
}

TEST_F(FastBlurTest, StartBlurFadesTheStrengthInAndBlursTheImage) {
    FastBlur* blur = BlurredCamera(160, 160);
    rt.Frame();
    // Off: the edge of the quad stays sharp.
    EXPECT_EQ(Red(76, 80), 255);
    EXPECT_EQ(Red(84, 80), 0);

    // Starting enables the component at once, but the strength stays 0 until a frame runs. The
    // fade of 0.4 s takes 20 frames, and the check after 10 of them uses wide bounds that do not
    // depend on the exact curve.
    blur->StartBlur(0.4f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(blur->isBlurOn());
    EXPECT_FLOAT_EQ(blur->currentBlurSize(), 0.0f);
    Play(0.2f);
    EXPECT_GT(blur->currentBlurSize(), 0.5f);
    EXPECT_LT(blur->currentBlurSize(), 9.5f);
    Play(0.2f);
    EXPECT_FLOAT_EQ(blur->currentBlurSize(), 10.0f);
    // The shader read the strength of this frame.
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_BlurSize"), 10.0f);
    // On: the edge is smeared across it both ways.
    EXPECT_LT(Red(76, 80), 230);
    // Columns 76 and 84 lie about 4 pixels either side of the edge. One has to darken and the
    // other to brighten, which a change in overall brightness could not produce.
    EXPECT_GT(Red(84, 80), 25);
}

// Mean difference between horizontally neighbouring pixels: fine detail, which a blur removes.
double Detail(const RenderTexture& t) {
    double sum = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 1; x < t.width(); ++x)
            sum += std::abs(t.GetPixel(x, y).g - t.GetPixel(x - 1, y).g);
    // A row of 540 pixels has 539 neighbouring pairs, hence the width less one. The width must be
    // above 1. The cast makes the product a double before it can overflow an int.
    return sum / (static_cast<double>(t.height()) * (t.width() - 1));
}

TEST_F(FastBlurTest, AFullBlurWashesOutABackgroundsDetail) {
    FastBlur* blur = BlurredCamera(540, 960);
    auto* plaid = Entik::Create("Plaid");
    // From the camera at z -10 this lies behind the white quad at z 0, so the fine detail comes
    // from the right half of the view.
    plaid->transform()->set_position({0, 0, 5});
    plaid->AddComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Quad({12, 20}));
    auto material = Resources::Load<Material>("Backgrounds/Plaid");
    ASSERT_NE(material, nullptr);
    plaid->AddComponent<MeshRenderer>()->set_sharedMaterial(material);
    auto& render = rt.Module<RenderSystem>();
    std::filesystem::path shots = std::filesystem::path(VORRO_BINARY_DIR) / "shots";
    std::filesystem::create_directories(shots);
    // Renders one frame, saves it as a picture for a person to look at, and returns its pixels.
    // The copy is owned by the caller, so the sharp frame is still there once the blurred one is
    // drawn.
    auto frame = [&](const char* name) {
        rt.Frame();
        EXPECT_TRUE(render.SaveScreenshot((shots / name).string()));
        auto pixels = std::make_unique<RenderTexture>(540, 960);
        render.backend().ReadPixels({0, 0, 540, 960}, *pixels);
        return pixels;
    };
    auto sharp = frame("BlurOff.png");
    // A duration of 0 leaves no fade to wait through, so the very next frame is the one compared.
    blur->StartBlur(0.0f);
    auto blurred = frame("BlurOn.png");
    EXPECT_LT(Detail(*blurred), Detail(*sharp) * 0.5);
}

TEST_F(FastBlurTest, StartThenEndWithTheSameDurationEndsOffAndDisabled) {
    FastBlur* blur = BlurredCamera(80, 80);
    // No frame runs between the two calls, so both fades cover the same 15 frames and finish
    // together. The fade-out has to win. Until then the blur counts as on, since EndBlur does not
    // switch it off at once.
    blur->StartBlur(0.3f);
    blur->EndBlur(0.3f);
    EXPECT_TRUE(blur->isBlurOn());
    Play(0.3f);
    EXPECT_FALSE(blur->isBlurOn());
    EXPECT_FALSE(blur->enabled());
    EXPECT_FLOAT_EQ(blur->currentBlurSize(), 0.0f);
    // Nothing later switches it back on.
    Play(0.5f);
    EXPECT_FALSE(blur->enabled());
}

TEST_F(FastBlurTest, EndBlurWhileOffDrawsNothingAndLeavesTheComponentDisabled) {
    FastBlur* blur = BlurredCamera(160, 160);
    // The first frame is drawn while this fade-out is under way, and it must already be sharp:
    // there was no strength to fade from.
    blur->EndBlur(0.2f);
    rt.Frame();
    EXPECT_EQ(Red(76, 80), 255);
    EXPECT_EQ(Red(84, 80), 0);
    Play(0.2f);
    EXPECT_FALSE(blur->isBlurOn());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(Red(84, 80), 0);
}

TEST_F(FastBlurTest, EndBlurThenFullFadeOutSwitchesTheImageBackToSharp) {
    FastBlur* blur = BlurredCamera(160, 160);
    blur->StartBlur(0.1f);
    Play(0.1f);
    EXPECT_GT(Red(84, 80), 25);
    blur->EndBlur(0.2f);
    Play(0.1f);
    EXPECT_TRUE(blur->isBlurOn());
    EXPECT_LT(blur->currentBlurSize(), 10.0f);
    Play(0.1f);
    // One more frame, so that the pixels read come from a frame begun after the fade-out had
    // finished.
    rt.Frame();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(Red(84, 80), 0);
}

TEST_F(FastBlurTest, StartBlurAgainRestartsFromNothingAndOutlivesAnEarlierFadeOut) {
    FastBlur* blur = BlurredCamera(80, 80);
    blur->StartBlur(0.1f);
    Play(0.1f);
    ASSERT_FLOAT_EQ(blur->currentBlurSize(), 10.0f);
    blur->EndBlur(0.2f);
    // Three of the fade-out's 10 frames have passed when the blur restarts. The 15 frames played
    // next go beyond both the 7 that were left and the 10 of the new fade-in.
    rt.RunFrames(3);
    blur->StartBlur(0.2f);
    EXPECT_FLOAT_EQ(blur->currentBlurSize(), 0.0f);
    // The fade-out that was under way no longer switches the effect off when its time is up.
    Play(0.3f);
    EXPECT_TRUE(blur->isBlurOn());
    EXPECT_TRUE(blur->enabled());
    EXPECT_FLOAT_EQ(blur->currentBlurSize(), 10.0f);
}

TEST_F(FastBlurTest, AScreen1080WideTakesTemporaryTargets270And135WideAndGivesThemBack) {
    auto& render = rt.Module<RenderSystem>();
    FastBlur* blur = BlurredCamera(1080, 1920);
    // Replaces the software backend before the first frame, as this test counts render targets and
    // reads no pixels. The expected sizes are a quarter and an eighth of the screen: 1080 gives
    // 270 and 135, 1920 gives 480 and 240.
    render.SetBackend(CreateNullRenderBackend(1080, 1920));
    blur->StartBlur(0.0f);
    rt.Frame();
    // Every temporary of the frame went back to the pool: asking for the same sizes again
    // finds them there, while any other size needs a new one.
    size_t pooled = render.temporaryCount();
    for (auto [w, h] : {std::pair{270, 480}, {135, 240}}) {
        RenderTexture* again = render.GetTemporary(w, h);
        EXPECT_EQ(render.temporaryCount(), pooled) << w << "x" << h;
        render.ReleaseTemporary(again);
    }
    // One pixel wider than a pooled size, to show that the count does grow when no target matches.
    // The released target stays in the pool, so the later count is still one higher.
    RenderTexture* other = render.GetTemporary(271, 480);
    EXPECT_EQ(render.temporaryCount(), pooled + 1);
    render.ReleaseTemporary(other);
    // The next frame reuses the pool instead of growing it.
    rt.Frame();
    EXPECT_EQ(render.temporaryCount(), pooled + 1);
}

TEST_F(FastBlurTest, WithoutAMaterialTheImagePassesUnchangedWithOneLine) {
    Entik* camera = BlurredCamera(160, 160)->entik();
    // The blur from the JSON has a material, so it is swapped for a bare component that was given
    // none.
    Object::DestroyImmediate(camera->GetComponent<FastBlur>());
    auto* noMaterial = camera->AddComponent<FastBlur>();
    LogCapture capture;
    noMaterial->StartBlur(0.0f);
    // Three frames with a single error show that the message is not repeated per frame.
    rt.RunFrames(3);
    EXPECT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(Red(76, 80), 255);
    EXPECT_EQ(Red(84, 80), 0);
}

TEST_F(FastBlurTest, ADestroyedBlurStopsItsFadeQuietly) {
    FastBlur* blur = BlurredCamera(80, 80);
    blur->EndBlur(0.2f);
    Object::DestroyImmediate(blur);
    LogCapture capture;
    // The fade of 0.2 s would end after 10 frames. Running 15 goes past that point, so a fade
    // still reaching for the destroyed component would have its chance to log an error.
    Play(0.3f);
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
