// Screen areas an overlay pass paints opaque: cameras leave full strips of them along the
// screen's edges undrawn, and the frame comes out the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestScene.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kW = 160, kH = 90;
constexpr Color32 kMagenta{255, 0, 255, 255};

struct OpenCase {
    const char* name;
    std::vector<RectInt> covers;
    RectInt open;
};

class UncoveredArea : public ::testing::TestWithParam<OpenCase> {};

TEST_P(UncoveredArea, EdgeStripsOfTheCoversComeOff) {
    const auto& c = GetParam();
    RenderTestScene scene(kW, kH);
    scene.render().AddOverlayPass(0, [] {}, [&c](std::vector<RectInt>& areas) {
        areas.insert(areas.end(), c.covers.begin(), c.covers.end());
    });
    const RectInt open = scene.render().UncoveredArea();
    if (c.open.empty()) EXPECT_TRUE(open.empty());
    else EXPECT_EQ(open, c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, UncoveredArea,
    ::testing::Values(OpenCase{"None", {}, {0, 0, kW, kH}},
                      OpenCase{"SideBars", {{0, 0, 30, kH}, {130, 0, 30, kH}}, {30, 0, 100, kH}},
                      OpenCase{"BarsPastTheScreen", {{-5, -5, 35, kH + 10}, {130, -1, 99, kH + 1}}, {30, 0, 100, kH}},
                      OpenCase{"ShortOfTheFullHeight", {{0, 1, 30, kH - 1}, {130, 0, 30, kH - 1}}, {0, 0, kW, kH}},
                      OpenCase{"TopAndBottom", {{0, 0, kW, 10}, {0, 80, kW, 10}}, {0, 10, kW, 70}},
                      // The top band spans the width only once the side bar is off.
                      OpenCase{"MeetingStrips", {{20, 0, kW - 20, 10}, {0, 0, 20, kH}}, {20, 10, kW - 20, kH - 10}},
                      OpenCase{"InTheMiddle", {{50, 0, 20, kH}}, {0, 0, kW, kH}},
                      OpenCase{"Everything", {{0, 0, kW, kH}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class PassThrough : public Component {
    VORRO_COMPONENT(PassThrough)
public:
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture&, RenderTexture&) override {}
};

struct Frame {
    std::vector<Color32> pixels;
    Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * kW + x]; }
};

// A lit, turned box across the whole width, seen in perspective over a sky, with two side bars
// of 40 pixels: painted by an overlay pass, said to be covered or not.
Frame Draw(bool paint, bool cover, bool effect) {
    RenderTestScene scene(kW, kH);
    Camera* cam = scene.AddCamera({0, 0, -10}, false);
    cam->set_clearFlags(CameraClearFlags::Skybox);
    if (effect) cam->entik()->AddComponent<PassThrough>();
    auto* box = scene.AddMesh("Box", PrimitiveMeshes::Box({14, 3, 2}), {0, 0, 0}, std::make_shared<Material>("Standard"));
    box->transform()->set_eulerAngles({20, 30, 10});
    const std::vector<RectInt> bars{{0, 0, 40, kH}, {kW - 40, 0, 40, kH}};
    scene.render().AddOverlayPass(
        0,
        [&] {
            if (!paint) return;
            for (const RectInt& b : bars) {
                const float x0 = b.x, x1 = b.x + b.width, y1 = b.height;
                const Color32 c{10, 20, 30, 255};
                std::vector<ScreenVertex> quad{{x0, 0, c}, {x1, 0, c}, {x1, y1, c}, {x0, 0, c}, {x1, y1, c}, {x0, y1, c}};
                scene.render().DrawScreenTriangles(quad, nullptr, BlendMode::Opaque, {0, 0, kW, kH});
            }
        },
        cover ? RenderSystem::CoverQuery([&](std::vector<RectInt>& areas) { areas.insert(areas.end(), bars.begin(), bars.end()); })
              : RenderSystem::CoverQuery{});
    scene.render().backend().Clear(Color{1, 0, 1, 1}, {0, 0, kW, kH});
    scene.Render();
    Frame f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) f.pixels.push_back(scene.frame->GetPixel(x, kH - 1 - y));
    return f;
}

TEST(OverlayCoverTest, TheFrameIsTheSameWhenTheCameraLeavesTheBarsOut) {
    const Frame drawnUnder = Draw(true, false, false), leftOut = Draw(true, true, false);
    int differ = 0;
    for (size_t i = 0; i < drawnUnder.pixels.size(); ++i) differ += drawnUnder.pixels[i] == leftOut.pixels[i] ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

TEST(OverlayCoverTest, ACameraDrawsNothingUnderACoverUnlessItHasPostEffects) {
    // Said covered but left unpainted, the bars show what was there before the frame.
    const Frame plain = Draw(false, true, false), withEffect = Draw(false, true, true);
    int untouched = 0, drawn = 0, open = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool bar = x < 40 || x >= kW - 40;
            if (bar) untouched += plain.at(x, y) == kMagenta ? 1 : 0;
            else open += plain.at(x, y) == withEffect.at(x, y) ? 1 : 0;
            if (bar) drawn += withEffect.at(x, y) == kMagenta ? 0 : 1;
        }
    EXPECT_EQ(untouched, 80 * kH);
    EXPECT_EQ(drawn, 80 * kH);  // an effect reads the whole image, so all of it is drawn
    EXPECT_EQ(open, (kW - 80) * kH);
}

}  // namespace
