// What the UI tells the renderer it paints opaque (so cameras leave those pixels alone), and the
// plain copy it draws full-opacity plain colours with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/math/Quaternion.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kW = 160, kH = 90;
// Byte form of the Color{1, 0, 1, 1} the backend is cleared with, so a pixel that still equals it
// was not touched by the UI.
constexpr Color32 kMagenta{255, 0, 255, 255};

// dress changes a plain opaque image before the frame runs, and covers says whether the image must
// then be reported.
struct CoverCase {
    const char* name;
    void (*dress)(Image& image);
    bool covers;
};

class ImageCover : public ::testing::TestWithParam<CoverCase> {};

// The reported area is painted wholly in the image's colour, and misses at most its rim.
TEST_P(ImageCover, OnlyWholePlainOpaqueImagesCoverAndTheyPaintAllTheyClaim) {
    const auto& c = GetParam();
    UITestScene ui(kW, kH);
    // The anchors hold the bar to the left edge over the full height. Its width is not a whole
    // number, so the right edge can fall inside a pixel column, which may be claimed only if it is
    // fully painted.
    auto* r = ui.AddRect("Bar", nullptr, {0, 0}, {0, 1}, {0, 0.5f}, {37.4f, 0}, {0, 0});
    auto* image = ui.AddImage(r, Color{0.2f, 0.6f, 0.4f, 1});
    c.dress(*image);
    std::vector<RectInt> areas;
    ui.rt.Frame();
    ui.rt.Module<UISystem>().CollectOpaqueCover(areas);
    if (!c.covers) {
        EXPECT_TRUE(areas.empty());
        return;
    }
    ASSERT_EQ(areas.size(), 1u);
    const RectInt a = areas[0];
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.height, kH);
    EXPECT_GT(a.width, 5);
    // Draw runs the UI by itself over the magenta, so whatever colour replaces it came from the
    // image.
    ui.rt.Module<RenderSystem>().backend().Clear(Color{1, 0, 1, 1}, {0, 0, kW, kH});
    ui.rt.Module<UISystem>().Draw();
    ui.frame = std::make_unique<RenderTexture>(kW, kH);
    ui.rt.Module<RenderSystem>().backend().ReadPixels({0, 0, kW, kH}, *ui.frame);
    const Color32 painted = Color{0.2f, 0.6f, 0.4f, 1}.ToBytes();
    // Rows of the area count from the top, the frame's from the bottom.
    int unpainted = 0, beyond = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Area row 0 is frame row 89, because kH - 1 - 0 = 89.
            const Color32 p = ui.frame->GetPixel(x, kH - 1 - y);
            const bool in = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            // One pixel wider than the area on each side: with x 0 and width 37, column 37 may
            // hold either colour, but column 38 must still be magenta.
            const bool nearby = x >= a.x - 1 && x <= a.x + a.width && y >= a.y - 1 && y <= a.y + a.height;
            // The comparison is exact, so one half-blended pixel inside the area fails the test.
            unpainted += in && p != painted ? 1 : 0;
            beyond += !nearby && p != kMagenta ? 1 : 0;
        }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(beyond, 0);
}

// Each case after the first departs from the plain image in one way. Alpha 0.99 already rules an
// image out, and so does a sprite, even a solid white one.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageCover,
    ::testing::Values(CoverCase{"PlainOpaque", [](Image&) {}, true},
                      CoverCase{"Translucent", [](Image& i) { i.set_color(Color{0.2f, 0.6f, 0.4f, 0.99f}); }, false},
                      CoverCase{"TintedTranslucent", [](Image& i) { i.set_tint(Color{1, 1, 1, 0.5f}); }, false},
                      CoverCase{"Pictured", [](Image& i) { i.set_sprite(Texture2D::Solid(Color::white())); }, false},
                      CoverCase{"PartlyFilled",
                                [](Image& i) {
                                    i.set_type(ImageType::Filled);
                                    i.set_fillAmount(0.5f);
                                },
                                false},
                      CoverCase{"Turned",
                                [](Image& i) { i.transform()->set_localRotation(Quaternion::Euler({0, 0, 10})); },
                                false},
                      CoverCase{"Disabled", [](Image& i) { i.set_enabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the blend of each batch drawn.
class BlendRecorder final : public RenderBackend {
public:
    const char* name() const override { return "recorder"; }
    int width() const override { return kW; }
    int height() const override { return kH; }
    bool drawsPixels() const override { return true; }
    void Resize(int, int) override {}
    void Clear(Color, const RectInt&) override {}
    void DrawTriangles(const std::vector<ScreenVertex>&, const Texture*, BlendMode blend, const RectInt&,
                       DepthTest) override {
        // One entry per call, in call order, so the test checks the number of batches and their
        // order as well as the blends.
        blends.push_back(blend);
    }
    void ReadPixels(const RectInt&, RenderTexture&) override {}
    void WritePixels(const RenderTexture&, const RectInt&) override {}
    std::vector<BlendMode> blends;
};

TEST(OpaqueCoverTest, FullOpacityPlainColoursAreCopiedAndAllElseBlended) {
    UITestScene ui(kW, kH);
    auto recorder = std::make_unique<BlendRecorder>();
    // Taken before the move hands the object over, since recorder can't be used to reach it
    // afterwards.
    BlendRecorder* seen = recorder.get();
    ui.rt.Module<RenderSystem>().SetBackend(std::move(recorder));
    auto add = [&](Color c) {
        return ui.AddImage(ui.AddRect("Image", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {0, 0}), c);
    };
    add(Color{0.3f, 0.3f, 0.3f, 1});
    add(Color{0.3f, 0.3f, 0.3f, 0.5f});
    // Full opacity is not enough here: an image with a sprite is still expected to be blended.
    add(Color::white())->set_sprite(Texture2D::Solid(Color::white()));
    ui.rt.Frame();
    EXPECT_EQ(seen->blends, (std::vector<BlendMode>{BlendMode::Opaque, BlendMode::Alpha, BlendMode::Alpha}));
}

}  // namespace
