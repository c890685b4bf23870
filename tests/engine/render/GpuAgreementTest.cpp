// The OpenGL window and the software surface draw the same scene alike: textures (repeated and
// clamped), lit meshes, a strip lying on a platform, glass, additive light, a post effect and a
// screen overlay. Needs a display with OpenGL (run under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "GlTestWindow.h"
#include "RenderTestScene.h"
#include "engine/render/Light.h"
#include "engine/render/WindowRenderBackend.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Brightens the camera image by a fixed amount: a post effect read back and written again.
class LiftEffect : public Component {
    VORRO_COMPONENT(LiftEffect)
public:
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        destination.mutablePixels() = source.pixels();
        for (auto& p : destination.mutablePixels()) p.b = static_cast<uint8_t>(std::min(255, p.b + 40));
    }
};

struct Frame {
    std::unique_ptr<RenderTexture> pixels;
    Color32 At(int x, int yUp) const { return pixels->GetPixel(x, yUp); }
};

// The scene, drawn once by `backend`; the strip's centre line comes back in `strip` (screen
// pixels, y up). `straight`: the window may draw straight into itself (no frame kept), and the
// picture is read within the frame, after the overlay.
Frame Draw(std::unique_ptr<RenderBackend> backend, std::vector<Vector2>* strip, bool straight = false) {
    RenderTestScene scene(kWidth, kHeight);
    if (straight) backend->SetKeepFrames(false);
    scene.render().SetBackend(std::move(backend));
    Camera* cam = scene.AddCamera({0, 3, -14}, false, Color{0.1f, 0.1f, 0.15f, 1});
    cam->set_fieldOfView(60);
    cam->transform()->set_eulerAngles({12, 0, 0});
    cam->entik()->AddComponent<LiftEffect>();
    Entik::Create("Light")->AddComponent<Light>()->transform()->set_eulerAngles({40, -30, 0});

    auto wall = RenderTestScene::Unlit(Color::white());
    auto checker = Texture2D::Checker(64, 8, Color{0.9f, 0.8f, 0.6f, 1}, Color{0.5f, 0.35f, 0.2f, 1});
    checker->wrapMode = TextureWrapMode::Repeat;
    checker->filterMode = FilterMode::Point;
    wall->set_mainTexture(checker);
    auto wallMesh = PrimitiveMeshes::Quad({24, 30});
    auto uv = wallMesh->uv();
    for (auto& t : uv) t = t * 3.0f;  // three repeats across
    wallMesh->set_uv(uv);
    scene.AddMesh("Wall", wallMesh, {0, 0, 6}, wall);

    auto standard = [](Color c) {
        auto m = std::make_shared<Material>("Standard");
        m->set_color(c);
        return m;
    };
    scene.AddMesh("Platform", PrimitiveMeshes::Box({10, 1, 4}), {0, -2, 0}, standard(Color{0.55f, 0.6f, 0.7f, 1}));
    auto* line = scene.AddMesh("Strip", PrimitiveMeshes::Box({8, 0.25f, 0.5f}), {0, -1.374f, -1.2f},
                               standard(Color{0.15f, 0.2f, 0.35f, 1}));
    line->transform()->set_eulerAngles({0, 6, 0});
    scene.AddMesh("Ball", PrimitiveMeshes::Sphere(1.2f, 24, 16), {-2.5f, 1, 0}, standard(Color{1, 0.6f, 0.1f, 1}));
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    glass->set_color(Color{0.3f, 0.9f, 0.5f, 0.5f});
    scene.AddMesh("Glass", PrimitiveMeshes::Quad({4, 3}), {2.5f, 1.5f, -1}, glass);
    auto glow = std::make_shared<Material>("Particles/Additive");
    glow->set_color(Color{0.8f, 0.3f, 0.3f, 1});
    glow->set_mainTexture(Texture2D::RadialFalloff(32));
    scene.AddMesh("Glow", PrimitiveMeshes::Quad({3, 3}), {-2.5f, 3.5f, -2}, glow);

    // A screen overlay, as UI text draws: a blended texture on top, depth ignored.
    auto label = Texture2D::Checker(16, 4, Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    label->filterMode = FilterMode::Point;
    scene.render().AddOverlayPass(0, [&scene, label] {
        Color32 c{255, 230, 120, 255};
        std::vector<ScreenVertex> q{{40, 40, c, 0, 0}, {200, 40, c, 1, 0}, {200, 120, c, 1, 1},
                                    {40, 40, c, 0, 0}, {200, 120, c, 1, 1}, {40, 120, c, 0, 1}};
        scene.render().DrawScreenTriangles(q, label.get(), BlendMode::Alpha, {0, 0, kWidth, kHeight});
    });
    if (straight) {
        scene.render().AddOverlayPass(1000, [&scene] {
            scene.frame = std::make_unique<RenderTexture>(kWidth, kHeight);
            scene.render().backend().ReadPixels({0, 0, kWidth, kHeight}, *scene.frame);
            scene.frame->pixels();
        });
        scene.rt.Frame();
    } else {
        scene.Render();
    }
    if (strip) {
        strip->clear();
        for (float t = -0.45f; t <= 0.45f; t += 0.01f) {
            Vector3 s = cam->WorldToScreenPoint(line->transform()->TransformPoint({t * 8, 0.125f, 0}));
            strip->push_back({s.x, s.y});
        }
    }
    return {std::move(scene.frame)};
}

std::unique_ptr<RenderBackend> GlWindow() { return engine::testing::OpenGlTestWindow(kWidth, kHeight); }

TEST(GpuAgreementTest, TheOpenGlWindowAndTheSoftwareSurfaceDrawTheSceneAlike) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    std::vector<Vector2> strip;
    Frame gpu = Draw(std::move(gl), &strip);
    Frame cpu = Draw(CreateSoftwareRenderBackend(kWidth, kHeight), nullptr);

    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = gpu.At(x, y), b = cpu.At(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d > 24) ++differ;
        }
    double fraction = static_cast<double>(differ) / (kWidth * kHeight);
    std::printf("pixels differing by more than 24 of 255: %.3f%%\n", fraction * 100);
    EXPECT_LT(fraction, 0.03);
    // Something was drawn, and alike where it matters: the overlay, the ball, the glass.
    EXPECT_FALSE(IsColor(cpu.At(270, 480), 0, 0, 0));
    for (auto [x, y] : {std::pair{100, 880}, std::pair{kWidth / 2, kHeight / 2}})
        EXPECT_TRUE(IsColor(gpu.At(x, y), cpu.At(x, y).r, cpu.At(x, y).g, cpu.At(x, y).b, 12)) << x << "," << y;

    // Along the strip lying on the platform no speck of the platform shows, on either path.
    for (const Frame* f : {&gpu, &cpu}) {
        int platform = 0;
        Color32 stripColour = f->At(static_cast<int>(strip[45].x), static_cast<int>(strip[45].y));
        for (auto p : strip) {
            Color32 c = f->At(static_cast<int>(p.x), static_cast<int>(p.y));
            if (!IsColor(c, stripColour.r, stripColour.g, stripColour.b, 30)) ++platform;
        }
        EXPECT_EQ(platform, 0) << (f == &gpu ? "OpenGL" : "software");
    }
}

// One batch drawn by `backend` over a cleared frame, read back top row first.
std::vector<Color32> DrawBatch(RenderBackend& backend, const std::vector<ScreenVertex>& quad, const Texture* texture) {
    RectInt all{0, 0, kWidth, kHeight};
    backend.BeginFrame();
    backend.Clear(Color{0.2f, 0.2f, 0.25f, 1}, all);
    backend.DrawTriangles(quad, texture, BlendMode::Opaque, all, DepthTest::TestAndWrite);
    RenderTexture frame(kWidth, kHeight);
    backend.ReadPixels(all, frame);
    backend.EndFrame();
    return frame.pixels();
}

// The OpenGL path picks its program by what a batch needs (a texture or not, a colour besides
// white or not, w even or not); each pick draws what the software surface draws.
TEST(GpuAgreementTest, EveryKindOfBatchDrawsAsOnTheSoftwareSurface) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    auto cpu = CreateSoftwareRenderBackend(kWidth, kHeight);
    auto checker = Texture2D::Checker(64, 8, Color{0.9f, 0.8f, 0.6f, 1}, Color{0.2f, 0.4f, 0.7f, 1});
    checker->filterMode = FilterMode::Point;
    const Color32 white{255, 255, 255, 255}, tint{255, 190, 90, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        const char* name;
        bool textured;
        Color32 top, bottom;
        float bottomW;  // the top edge's w is 1
    };
    const Case cases[] = {
        {"vertex colours alone, w even", false, red, blue, 1},
        // Colours run straight across the screen whatever w does, as the software surface blends them.
        {"vertex colours alone, w uneven", false, red, blue, 4},
        {"texture in white, w even", true, white, white, 1},
        {"tinted texture, w even", true, tint, tint, 1},
        {"texture in white, w uneven", true, white, white, 3},
        {"texture under a colour gradient, w uneven", true, red, blue, 3},
    };
    for (const Case& c : cases) {
        float x0 = 100, x1 = 440, y0 = 200, y1 = 760, w1 = c.bottomW;
        std::vector<ScreenVertex> quad{{x0, y0, c.top, 0, 0, 0.5f, 1},     {x1, y0, c.top, 1, 0, 0.5f, 1},
                                       {x1, y1, c.bottom, 1, 1, 0.5f, w1}, {x0, y0, c.top, 0, 0, 0.5f, 1},
                                       {x1, y1, c.bottom, 1, 1, 0.5f, w1}, {x0, y1, c.bottom, 0, 1, 0.5f, w1}};
        const Texture* texture = c.textured ? checker.get() : nullptr;
        std::vector<Color32> a = DrawBatch(*gl, quad, texture), b = DrawBatch(*cpu, quad, texture);
        ASSERT_EQ(a.size(), b.size()) << c.name;
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)}) > 24)
                ++differ;
        EXPECT_LT(static_cast<double>(differ) / a.size(), 0.005) << c.name << ": " << differ << " pixels differ";
        // The middle of the quad, where the two kinds of interpolation part most.
        size_t middle = static_cast<size_t>(480) * kWidth + 270;
        EXPECT_FALSE(IsColor(b[middle], 51, 51, 64)) << c.name << ": the quad was not drawn";
        EXPECT_TRUE(IsColor(a[middle], b[middle].r, b[middle].g, b[middle].b, 12)) << c.name;
    }
}

// Frames the window's size, with no frame to keep, are drawn straight into the window (no copy
// from a framebuffer of our own); the post effect there reads the window's buffer.
TEST(GpuAgreementTest, DrawnStraightIntoTheWindowTheSceneIsAlikeToo) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    Frame gpu = Draw(std::move(gl), nullptr, true);
    Frame cpu = Draw(CreateSoftwareRenderBackend(kWidth, kHeight), nullptr);
    ASSERT_TRUE(gpu.pixels);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = gpu.At(x, y), b = cpu.At(x, y);
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24) ++differ;
        }
    EXPECT_LT(static_cast<double>(differ) / (kWidth * kHeight), 0.03);
    EXPECT_TRUE(IsColor(gpu.At(kWidth / 2, kHeight / 2), cpu.At(kWidth / 2, kHeight / 2).r,
                        cpu.At(kWidth / 2, kHeight / 2).g, cpu.At(kWidth / 2, kHeight / 2).b, 12));
}

// Once shown, a frame drawn straight into the window cannot be read: a screenshot then fails
// with one line rather than writing a wrong picture, and one asked for before its frame works.
TEST(GpuAgreementTest, AWindowKeepingNoFramesWritesScreenshotsOnlyOfFramesAskedFor) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    RenderTestScene scene(kWidth, kHeight);
    gl->SetKeepFrames(false);
    scene.render().SetBackend(std::move(gl));
    scene.AddCamera({0, 0, -10}, true, Color{0, 0, 1, 1});
    scene.AddMesh("Red", PrimitiveMeshes::Quad({2, 2}), {0, 0, 0}, RenderTestScene::Unlit(Color::red()));
    auto path = std::filesystem::temp_directory_path() / "vorro_gl_kept.png";
    std::filesystem::remove(path);
    scene.rt.Frame();
    EXPECT_FALSE(scene.render().SaveScreenshot(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    scene.render().backend().KeepNextFrame();
    scene.rt.Frame();
    ASSERT_TRUE(scene.render().SaveScreenshot(path.string()));
    auto png = Texture2D::LoadPNG(path.string());
    ASSERT_TRUE(png);
    EXPECT_TRUE(IsColor(png->GetPixel(3, 3), 0, 0, 255));
    EXPECT_TRUE(IsColor(png->GetPixel(kWidth / 2, kHeight / 2), 255, 0, 0));
    // The request holds for one frame only.
    scene.rt.Frame();
    EXPECT_FALSE(scene.render().SaveScreenshot(path.string()));
    std::filesystem::remove(path);
}

// A render texture read on the GPU keeps its picture when its window closes, and another
// window draws it from there.
TEST(GpuAgreementTest, ARenderTextureOutlivesTheWindowThatHeldItsPixels) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    RenderTexture held(kWidth, kHeight);
    {
        RenderTestScene scene(kWidth, kHeight);
        scene.render().SetBackend(std::move(gl));
        scene.AddCamera({0, 0, -10}, true, Color{0, 1, 0, 1});
        scene.AddMesh("Red", PrimitiveMeshes::Quad({2, 2}), {0, 0, 0}, RenderTestScene::Unlit(Color::red()));
        scene.rt.Frame();
        scene.render().backend().ReadPixels({0, 0, kWidth, kHeight}, held);
        ASSERT_TRUE(held.pixelsInStore());  // still on the GPU
    }
    auto again = GlWindow();
    ASSERT_TRUE(again);
    RenderTestScene scene(kWidth, kHeight);
    scene.render().SetBackend(std::move(again));
    scene.render().AddOverlayPass(0, [&scene, &held] { scene.render().backend().WritePixels(held, {0, 0, kWidth, kHeight}); });
    scene.Render();
    EXPECT_TRUE(IsColor(scene.Pixel(3, 3), 0, 255, 0));
    EXPECT_TRUE(IsColor(scene.Pixel(kWidth / 2, kHeight / 2), 255, 0, 0));
    EXPECT_TRUE(IsColor(held.GetPixel(kWidth / 2, kHeight / 2), 255, 0, 0));
}

TEST(GpuAgreementTest, TheOpenGlWindowWritesScreenshotsOfTheFinishedFrame) {
    auto gl = GlWindow();
    if (!gl) GTEST_SKIP() << "no display with OpenGL 3.3 or OpenGL ES 3.0 (run under xvfb-run)";
    RenderTestScene scene(64, 32);
    scene.render().SetBackend(std::move(gl));
    scene.render().SetScreenSize(64, 32);
    scene.AddCamera({0, 0, -10}, true, Color{0, 0, 1, 1});
    scene.AddMesh("Red", PrimitiveMeshes::Quad({2, 2}), {0, 0, 0}, RenderTestScene::Unlit(Color::red()));
    scene.Render();
    auto path = std::filesystem::temp_directory_path() / "vorro_gl_shot.png";
    ASSERT_TRUE(scene.render().SaveScreenshot(path.string()));
    auto png = Texture2D::LoadPNG(path.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 64);
    EXPECT_EQ(png->height(), 32);
    EXPECT_TRUE(IsColor(png->GetPixel(3, 3), 0, 0, 255));
    EXPECT_TRUE(IsColor(png->GetPixel(32, 16), 255, 0, 0));
    std::filesystem::remove(path);
}

}  // namespace
