// The blur and the camera-material pass over stage 12 (played with its solution), drawn at
// 540x960 by the OpenGL window and by the software surface: the same picture but for small
// per-pixel noise, and on OpenGL the images stay on the GPU between the passes. The pictures go
// to the build folder ("post-agreement/") to be looked at. Needs a display with OpenGL (run
// under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WindowRenderBackend.h"
#include "game/services/FastBlur.h"
#include "game/services/PostEffect.h"
#include "game/stage/StageCreator.h"
#include "tests/engine/render/GlTestWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Case {
    const char* name;
    bool blur;
    bool grayscale;  // the camera-material pass with the shipped grey material
};

// Looks at the image the effects before it made, without reading its pixels: whether the
// backend still holds it.
class HeldProbe : public Component {
    VORRO_COMPONENT(HeldProbe)
public:
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture&) override { held = source.pixelsInStore(); }
    bool held = false;
};

struct Picture {
    std::unique_ptr<RenderTexture> frame;
    bool heldByBackend = false;
    double sharpDetail = 0;  // of the frame before the effects came on
};

double Detail(const RenderTexture& t);

// Stage 12 after 200 frames of its solution, then a few with the effects of `c` on its camera.
Picture Draw(std::unique_ptr<RenderBackend> backend, const Case& c, const std::string& shot) {
    Runtime rt;
    vorro_app::RegisterEverything();
    InitAssets(VORRO_ASSET_DIR);
    rt.SetFixedFrameTime(1.0f / 60.0f);
    auto data = std::filesystem::temp_directory_path() / "vorro-post-agreement";
    std::filesystem::remove_all(data);
    rt.application().persistentDataPath = data.string();
    rt.Module<AudioSystem>().OpenDevice(AudioDeviceKind::Null);
    auto& render = rt.Module<RenderSystem>();
    render.SetBackend(std::move(backend));
    auto script = ScriptedInput::LoadFile(std::string(VORRO_ASSET_DIR) + "/solutions/Stage12.input.json");
    EXPECT_TRUE(script);
    if (script) rt.Module<InputSystem>().SetBackend(std::move(script.input));
    EXPECT_TRUE(rt.LoadSceneNow("VorroStage"));
    for (auto* creator : Entik::FindObjectsOfType<App::Vorro::StageCreator>()) creator->set_DebugStageNo(12);
    rt.RunFrames(200);
    RenderTexture sharp(kWidth, kHeight);
    render.backend().ReadPixels({0, 0, kWidth, kHeight}, sharp);
    double sharpDetail = Detail(sharp);
    Camera* camera = Camera::main();
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    if (c.blur) {
        auto* blur = camera->entik()->AddComponent<FastBlur>();
        blur->set_material(Resources::Load<Material>("Effects/FastBlur"));
        blur->StartBlur(0.0f);
    }
    if (c.grayscale) camera->entik()->AddComponent<ZoLib::PostEffect>()->material =
        Resources::Load<Material>("Effects/PostEffect");
    auto* probe = camera->entik()->AddComponent<HeldProbe>();
    rt.RunFrames(5);
    auto folder = std::filesystem::path(VORRO_BINARY_DIR) / "post-agreement";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(render.SaveScreenshot((folder / (shot + ".png")).string()));
    Picture picture{std::make_unique<RenderTexture>(kWidth, kHeight), probe->held, sharpDetail};
    render.backend().ReadPixels({0, 0, kWidth, kHeight}, *picture.frame);
    picture.frame->pixels();  // fetched while the backend is still there
    std::filesystem::remove_all(data);
    return picture;
}

std::unique_ptr<RenderBackend> GlWindow() { return engine::testing::OpenGlTestWindow(kWidth, kHeight); }

// Mean difference between neighbouring pixels: what a blur takes away.
double Detail(const RenderTexture& t) {
    const auto& p = t.pixels();
    double sum = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 1; x < t.width(); ++x) {
            const Color32& a = p[static_cast<size_t>(y) * t.width() + x];
            const Color32& b = p[static_cast<size_t>(y) * t.width() + x - 1];
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    return sum / (static_cast<double>(t.height()) * (t.width() - 1));
}

class PostEffectAgreementTest : public ::testing::TestWithParam<Case> {};

TEST_P(PostEffectAgreementTest, TheOpenGlWindowAndTheSoftwareSurfaceDrawTheEffectAlike) {
    const Case& c = GetParam();
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    Picture gpu = Draw(std::move(gl), c, std::string(c.name) + "-opengl");
    Picture cpu = Draw(CreateSoftwareRenderBackend(kWidth, kHeight), c, std::string(c.name) + "-software");
    ASSERT_TRUE(gpu.frame && cpu.frame);

    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = gpu.frame->GetPixel(x, y), b = cpu.frame->GetPixel(x, y);
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24) ++differ;
        }
    double fraction = static_cast<double>(differ) / (kWidth * kHeight);
    std::printf("%s: pixels differing by more than 24 of 255: %.3f%%\n", c.name, fraction * 100);
    EXPECT_LT(fraction, 0.03);

    // The effect is there on both paths.
    for (const Picture* p : {&gpu, &cpu}) {
        SCOPED_TRACE(p == &gpu ? "OpenGL" : "software");
        if (c.grayscale) {
            int coloured = 0;
            for (const Color32& px : p->frame->pixels())
                if (std::max({std::abs(px.r - px.g), std::abs(px.g - px.b), std::abs(px.r - px.b)}) > 3) ++coloured;
            EXPECT_EQ(coloured, 0);
        }
        if (c.blur) {
            // A sharp stage shows edges everywhere; blurred, neighbours barely differ.
            EXPECT_LT(Detail(*p->frame), p->sharpDetail * 0.4);
        }
    }
    // On OpenGL the image reached the last effect still on the GPU: nothing was read back.
    EXPECT_TRUE(gpu.heldByBackend);
    EXPECT_FALSE(cpu.heldByBackend);
}

INSTANTIATE_TEST_SUITE_P(Effects, PostEffectAgreementTest,
                         ::testing::Values(Case{"blur", true, false}, Case{"grey", false, true},
                                           Case{"blur-then-grey", true, true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
