// The CPU rasteriser on its own: which pixels a triangle covers, texel lookup, blending and
// the depth test.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};

// Two triangles, a-b-d and a-d-e, which share the diagonal from (x0, y0) to (x1, y1). Texture
// coordinates run from 0 to 1 across the quad, and all the corners have the same depth, so it
// faces the screen flat.
std::vector<ScreenVertex> Quad(float x0, float y0, float x1, float y1, Color32 c, float z = 0.5f) {
    ScreenVertex a{x0, y0, c, 0, 0, z}, b{x1, y0, c, 1, 0, z}, d{x1, y1, c, 1, 1, z}, e{x0, y1, c, 0, 1, z};
    return {a, b, d, a, d, e};
}

// A quad and the block of pixels it should fill. Equal first and last values mean that no pixel is
// expected.
struct Coverage {
    const char* name;
    float x0, y0, x1, y1;
    // Pixels whose centres lie inside: columns [firstX, lastX), rows [firstY, lastY).
    int firstX, lastX, firstY, lastY;
};

class RasterCoverage : public ::testing::TestWithParam<Coverage> {};

// Additive light of 60 per cover: a pixel drawn twice (the diagonal both halves share) reads
// 120, one missed reads 0.
TEST_P(RasterCoverage, EveryPixelCentreInsideIsDrawnExactlyOnce) {
    const auto& c = GetParam();
    SoftwareRasterizer r(64, 64);
    r.Clear(kBlack, {0, 0, 64, 64}, true);
    auto quad = Quad(c.x0, c.y0, c.x1, c.y1, {60, 60, 60, 255});
    // The depth test is off because the two halves have equal depth: a test could reject the
    // second cover of a diagonal pixel and hide the double drawing this looks for.
    r.DrawTriangles(quad.data(), quad.size(), nullptr, BlendMode::Additive, {0, 0, 64, 64}, DepthTest::Off);
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= c.firstX && x < c.lastX && y >= c.firstY && y < c.lastY;
            if (r.pixels()[y * 64 + x].r != (inside ? 60 : 0)) ++wrong;
        }
    // Mismatches are counted and checked once, so a broken fill rule gives one failure instead of
    // thousands.
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Quads, RasterCoverage,
                         ::testing::Values(Coverage{"WholePixels", 10, 10, 50, 50, 10, 50, 10, 50},
                                           Coverage{"HalfPixels", 10.5f, 10.5f, 20.5f, 30.5f, 10, 20, 10, 30},
                                           Coverage{"Fractions", 3.3f, 7.7f, 40.2f, 9.6f, 3, 40, 8, 10},
                                           Coverage{"PastTheEdges", -100, -5, 300, 20, 0, 64, 0, 20},
                                           Coverage{"NoCentreInside", 5.6f, 5.6f, 6.4f, 6.4f, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareRasterizerTest, TheClipRectangleBoundsDrawing) {
    SoftwareRasterizer r(32, 32);
    r.Clear(kBlack, {0, 0, 32, 32}, true);
    auto quad = Quad(0, 0, 32, 32, {255, 0, 0, 255});
    r.DrawTriangles(quad.data(), quad.size(), nullptr, BlendMode::Opaque, {8, 4, 10, 6}, DepthTest::Off);
    // The clip rectangle is position and size, so it covers columns 8 to 17 and rows 4 to 9. The
    // other three samples are the row just before it, the first column past it and the first row
    // past it.
    EXPECT_EQ(r.pixels()[5 * 32 + 9].r, 255);
    EXPECT_EQ(r.pixels()[3 * 32 + 9].r, 0);
    EXPECT_EQ(r.pixels()[5 * 32 + 18].r, 0);
    EXPECT_EQ(r.pixels()[10 * 32 + 9].r, 0);
}

TEST(SoftwareRasterizerTest, DepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        SoftwareRasterizer r(16, 16);
        r.Clear(kBlack, {0, 0, 16, 16}, true);
        // A smaller depth is nearer. With the near quad first, the far one must be rejected; with
        // the far one first, it must be overwritten.
        auto nearQuad = Quad(0, 0, 16, 16, {0, 255, 0, 255}, 0.25f);
        auto farQuad = Quad(0, 0, 16, 16, {0, 0, 255, 255}, 0.75f);
        auto draw = [&](const std::vector<ScreenVertex>& q) {
            r.DrawTriangles(q.data(), q.size(), nullptr, BlendMode::Opaque, {0, 0, 16, 16}, DepthTest::TestAndWrite);
        };
        draw(nearFirst ? nearQuad : farQuad);
        draw(nearFirst ? farQuad : nearQuad);
        EXPECT_EQ(r.pixels()[8 * 16 + 8], (Color32{0, 255, 0, 255})) << (nearFirst ? "near first" : "far first");
    }
}

TEST(SoftwareRasterizerTest, DepthTestWithoutWriteLeavesTheBufferForLaterDrawing) {
    SoftwareRasterizer r(16, 16);
    r.Clear(kBlack, {0, 0, 16, 16}, true);
    auto glass = Quad(0, 0, 16, 16, {255, 255, 255, 128}, 0.25f);
    r.DrawTriangles(glass.data(), glass.size(), nullptr, BlendMode::Alpha, {0, 0, 16, 16}, DepthTest::Test);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128.
    EXPECT_NEAR(r.pixels()[8 * 16 + 8].r, 128, 1);
    // Behind the glass, but the glass wrote no depth: still drawn.
    auto wall = Quad(0, 0, 16, 16, {255, 0, 0, 255}, 0.5f);
    r.DrawTriangles(wall.data(), wall.size(), nullptr, BlendMode::Opaque, {0, 0, 16, 16}, DepthTest::TestAndWrite);
    EXPECT_EQ(r.pixels()[8 * 16 + 8], (Color32{255, 0, 0, 255}));
    // Behind the wall: hidden.
    auto behind = Quad(0, 0, 16, 16, {0, 0, 255, 255}, 0.75f);
    r.DrawTriangles(behind.data(), behind.size(), nullptr, BlendMode::Alpha, {0, 0, 16, 16}, DepthTest::Test);
    EXPECT_EQ(r.pixels()[8 * 16 + 8], (Color32{255, 0, 0, 255}));
    // Clearing depth alone lets it through.
    r.ClearDepth({0, 0, 16, 16});
    // The colour is still the wall's red after the depth clear, so blue here proves that the quad
    // passed against the emptied depth buffer.
    r.DrawTriangles(behind.data(), behind.size(), nullptr, BlendMode::Opaque, {0, 0, 16, 16}, DepthTest::Test);
    EXPECT_EQ(r.pixels()[8 * 16 + 8], (Color32{0, 0, 255, 255}));
}

// One source colour drawn in one mode, with the result it should leave.
struct BlendCase {
    const char* name;
    BlendMode mode;
    Color32 source;
    Color32 expected;  // over a destination of (100, 200, 50, 255)
};

class RasterBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(RasterBlend, BlendsAsTheModeSays) {
    const auto& c = GetParam();
    SoftwareRasterizer r(4, 4);
    r.Clear({100, 200, 50, 255}, {0, 0, 4, 4}, true);
    auto quad = Quad(0, 0, 4, 4, c.source);
    r.DrawTriangles(quad.data(), quad.size(), nullptr, c.mode, {0, 0, 4, 4}, DepthTest::Off);
    // Index 5 is column 1, row 1 of the 4 x 4 target.
    Color32 p = r.pixels()[5];
    EXPECT_NEAR(p.r, c.expected.r, 1);
    EXPECT_NEAR(p.g, c.expected.g, 1);
    EXPECT_NEAR(p.b, c.expected.b, 1);
    EXPECT_NEAR(p.a, c.expected.a, 1);
}

// AlphaHalf weighs source and destination by 128/255 and 127/255: red is 200 * 0.502 + 100 *
// 0.498, about 150. The additive case reaches 300 in red and green and must stop at 255 instead of
// wrapping round to 44. Multiply scales red to 100 * 128 / 255, about 50. The destination's alpha
// of 255 is expected to survive in each mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, RasterBlend,
    ::testing::Values(BlendCase{"Opaque", BlendMode::Opaque, {10, 20, 30, 255}, {10, 20, 30, 255}},
                      BlendCase{"AlphaHalf", BlendMode::Alpha, {200, 0, 250, 128}, {150, 100, 150, 255}},
                      BlendCase{"AlphaNone", BlendMode::Alpha, {200, 0, 250, 0}, {100, 200, 50, 255}},
                      BlendCase{"AdditiveSaturates", BlendMode::Additive, {200, 100, 10, 255}, {255, 255, 60, 255}},
                      BlendCase{"MultiplyDarkens", BlendMode::Multiply, {128, 255, 0, 255}, {50, 200, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareRasterizerTest, TexelsAreReadNearestAndWrapOrClampAsTheTextureSays) {
    // Two texels: red on the left, green on the right.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->mutablePixels() = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    tex->Apply();
    // u from -1 to 2 across 12 pixels: three image widths.
    ScreenVertex a{0, 0, {255, 255, 255, 255}, -1, 0}, b{12, 0, {255, 255, 255, 255}, 2, 0},
        c{12, 4, {255, 255, 255, 255}, 2, 1}, d{0, 4, {255, 255, 255, 255}, -1, 1};
    // The quad fills the whole 12 x 4 target, so the opaque drawing sets each pixel and no Clear
    // is needed first.
    std::vector<ScreenVertex> quad{a, b, c, a, c, d};
    auto row = [&](TextureWrapMode wrap) {
        tex->wrapMode = wrap;
        SoftwareRasterizer r(12, 4);
        r.DrawTriangles(quad.data(), quad.size(), tex.get(), BlendMode::Opaque, {0, 0, 12, 4}, DepthTest::Off);
        std::string out;
        // Reads row 1, which starts at index 12.
        for (int x = 0; x < 12; ++x) out += r.pixels()[12 + x].r == 255 ? 'R' : 'G';
        return out;
    };
    // Each pixel moves u by 3 / 12 = 0.25, and the first centre is at -0.875. Repeat keeps the
    // fraction, 0.125, then 0.375, 0.625 and 0.875, so each image width reads two red and two
    // green. Clamp holds the four negative values on the red texel, and 0.125 and 0.375 are red as
    // well, which makes six before green starts.
    EXPECT_EQ(row(TextureWrapMode::Repeat), "RRGGRRGGRRGG");
    EXPECT_EQ(row(TextureWrapMode::Clamp), "RRRRRRGGGGGG");
}

TEST(SoftwareRasterizerTest, VertexColourModulatesTheTexture) {
    auto tex = Texture2D::Solid(Color{1, 0.5f, 1, 1});
    SoftwareRasterizer r(8, 8);
    auto quad = Quad(0, 0, 8, 8, {128, 255, 0, 255});
    r.DrawTriangles(quad.data(), quad.size(), tex.get(), BlendMode::Opaque, {0, 0, 8, 8}, DepthTest::Off);
    Color32 p = r.pixels()[4 * 8 + 4];
    // Red is 128 * 1 and green is 255 * 0.5, so both end near 128 by different routes, while a
    // zero vertex colour removes the texture's full blue.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
}

TEST(SoftwareRasterizerTest, DegenerateAndNonFiniteTrianglesDrawNothing) {
    SoftwareRasterizer r(8, 8);
    r.Clear(kBlack, {0, 0, 8, 8}, true);
    float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Color32 w{255, 255, 255, 255};
    // All nine vertices go in one call, so a bad triangle must be skipped without upsetting the
    // others. The first has zero area because its corners lie on the diagonal.
    std::vector<ScreenVertex> bad{{0, 0, w}, {8, 8, w}, {4, 4, w},      // a line
                                  {0, 0, w}, {inf, 0, w}, {0, 8, w},    // infinite
                                  {nan, 0, w}, {8, 0, w}, {0, 8, w}};   // not a number
    r.DrawTriangles(bad.data(), bad.size(), nullptr, BlendMode::Opaque, {0, 0, 8, 8}, DepthTest::Off);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(r.pixels()[i], kBlack) << i;
}

// A crafted frame, the same on any number of threads: gradient and partial clears, overlapping
// triangles in every blend and depth mode, depths tied on purpose, edges on pixel centres and
// shared by neighbours, textures clamped and wrapped (power of two and not), perspective, and
// clip rectangles cutting bands in odd places. Returns the colour and (read through a last
// depth-tested pass) the depth the frame ends with. With `columns`, every call draws only
// those columns of what it would draw (the clears over them, triangles laid out in their own
// clip but set only there).
constexpr int kW = 61, kH = 47;
std::vector<Color32> CraftedFrame(int threads, const RectInt* columns = nullptr) {
    SoftwareRasterizer r(kW, kH);
    auto part = [&](RectInt a) {
        if (!columns) return a;
        const int x0 = std::max(a.x, columns->x), x1 = std::min(a.x + a.width, columns->x + columns->width);
        return RectInt{x0, a.y, std::max(0, x1 - x0), a.height};
    };
    auto draw = [&](const std::vector<ScreenVertex>& v, const Texture* texture, BlendMode blend, RectInt clip,
                    DepthTest test) {
        if (columns) r.DrawTriangles(v.data(), v.size(), texture, blend, part(clip), test, &clip);
        else r.DrawTriangles(v.data(), v.size(), texture, blend, clip, test);
    };
    r.SetThreads(threads, 0);  // every call shared out, however small
    std::mt19937 random(1234);
    auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto byte = [&] { return static_cast<uint8_t>(random() % 256); };
    // Coordinates often on whole and half pixels, where the top-left rule decides.
    auto coordinate = [&](float lo, float hi) {
        float v = pick(lo, hi);
        switch (random() % 3) {
            case 0: return std::round(v);
            case 1: return std::floor(v) + 0.5f;
            default: return v;
        }
    };
    const float depths[] = {0.25f, 0.5f, 0.5f, 0.75f};  // ties on purpose
    auto clamp2 = std::make_shared<Texture2D>(2, 1);
    clamp2->mutablePixels() = {{255, 0, 0, 255}, {0, 255, 0, 128}};
    auto wrap4 = Texture2D::Checker(4, 2, Color{1, 1, 0, 1}, Color{0, 0, 1, 0.5f});
    wrap4->wrapMode = TextureWrapMode::Repeat;
    auto wrap3x5 = std::make_shared<Texture2D>(3, 5);
    for (auto& t : wrap3x5->mutablePixels()) t = {byte(), byte(), byte(), byte()};
    wrap3x5->wrapMode = TextureWrapMode::Repeat;
    const Texture* textures[] = {nullptr, clamp2.get(), wrap4.get(), wrap3x5.get()};
    const BlendMode blends[] = {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply};
    const DepthTest tests[] = {DepthTest::Off, DepthTest::Test, DepthTest::TestAndWrite};

    r.ClearGradient(Color{0.1f, 0.2f, 0.9f, 1}, Color{0.9f, 0.5f, 0.1f, 1}, part({0, 0, kW, kH}), true);
    r.Clear({20, 30, 40, 255}, part({7, 5, 30, 20}), true);
    for (int call = 0; call < 60; ++call) {
        if (call % 17 == 16) r.ClearDepth(part({3, call % 11, 40, 23}));
        std::vector<ScreenVertex> v;
        int triangles = 1 + static_cast<int>(random() % 6);
        for (int t = 0; t < triangles; ++t) {
            float z = random() % 2 ? depths[random() % 4] : pick(0, 1);
            bool flat = random() % 2;
            Color32 flatColour{byte(), byte(), byte(), static_cast<uint8_t>(random() % 3 ? byte() : 255)};
            auto vertex = [&](float x, float y) {
                ScreenVertex p{x, y, flat ? flatColour : Color32{byte(), byte(), byte(), byte()}, pick(-1.5f, 2.5f),
                               pick(-1.5f, 2.5f), random() % 3 ? z : pick(0, 1), random() % 2 ? 1.0f : pick(0.5f, 4)};
                return p;
            };
            if (random() % 2) {
                // A quad as two triangles sharing a diagonal.
                float x0 = coordinate(-10, kW), y0 = coordinate(-10, kH);
                float x1 = x0 + coordinate(1, 40), y1 = y0 + coordinate(1, 40);
                ScreenVertex a = vertex(x0, y0), b = vertex(x1, y0), c = vertex(x1, y1), d = vertex(x0, y1);
                v.insert(v.end(), {a, b, c, a, c, d});
            } else {
                for (int k = 0; k < 3; ++k) v.push_back(vertex(coordinate(-15, kW + 15), coordinate(-15, kH + 15)));
            }
        }
        RectInt clip = random() % 3 ? RectInt{0, 0, kW, kH}
                                    : RectInt{static_cast<int>(random() % 20), static_cast<int>(random() % 20),
                                              static_cast<int>(5 + random() % 50), static_cast<int>(3 + random() % 40)};
        const Texture* texture = textures[random() % 4];
        BlendMode blend = blends[random() % 4];
        DepthTest test = tests[random() % 3];
        draw(v, texture, blend, clip, test);
    }
    // The depth buffer shows through: walls at fixed depths drawn where they pass the test.
    for (float z : {0.3f, 0.5f, 0.7f}) {
        auto wall = Quad(0, 0, kW, kH, {static_cast<uint8_t>(z * 255), 0, 0, 255}, z);
        draw(wall, nullptr, BlendMode::Additive, {0, 0, kW, kH}, DepthTest::Test);
    }
    return {r.pixels(), r.pixels() + kW * kH};
}

TEST(SoftwareRasterizerTest, BandsOnManyThreadsDrawWhatOneThreadDraws) {
    auto alone = CraftedFrame(1);
    // The frame is a picture, not one flat colour (the comparison would say little otherwise).
    int distinct = 0;
    // Counts changes between neighbouring pixels, not different colours, over 61 * 47 - 1 = 2866
    // pairs.
    for (size_t i = 1; i < alone.size(); ++i) distinct += alone[i] == alone[i - 1] ? 0 : 1;
    ASSERT_GT(distinct, 500);
    for (int threads : {2, 3, 5, 8}) {
        auto shared = CraftedFrame(threads);
        int differ = 0;
        // The match must be exact, with no tolerance: splitting the work may not change even the
        // rounding of a pixel.
        for (size_t i = 0; i < alone.size(); ++i) differ += alone[i] == shared[i] ? 0 : 1;
        EXPECT_EQ(differ, 0) << threads << " threads";
    }
}

// Drawing only some columns of a frame (what a letterbox bar leaves open) sets each of them as
// drawing the whole frame does, and nothing else.
TEST(SoftwareRasterizerTest, ColumnsDrawnAloneComeOutAsInTheWholeFrame) {
    const auto whole = CraftedFrame(1);
    const auto untouched = SoftwareRasterizer(kW, kH);
    for (RectInt columns : {RectInt{17, 0, 20, kH}, RectInt{0, 0, 9, kH}, RectInt{40, 0, 21, kH}, RectInt{30, 0, 1, kH}}) {
        for (int threads : {1, 3}) {
            const auto part = CraftedFrame(threads, &columns);
            int inside = 0, outside = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = static_cast<size_t>(y) * kW + x;
                    if (x >= columns.x && x < columns.x + columns.width) inside += part[i] == whole[i] ? 0 : 1;
                    else outside += part[i] == untouched.pixels()[i] ? 0 : 1;
                }
            EXPECT_EQ(inside, 0) << "columns from " << columns.x << ", " << threads << " threads";
            EXPECT_EQ(outside, 0) << "columns from " << columns.x << ", " << threads << " threads";
        }
    }
}

// The depths a part sets are the whole drawing's to the last bit: the same slanted surface drawn
// again over some columns passes a depth test against itself everywhere.
TEST(SoftwareRasterizerTest, ColumnsDrawnAloneKeepTheWholeFramesDepths) {
    constexpr int kWide = 400;
    SoftwareRasterizer r(kWide, 8);
    r.Clear(kBlack, {0, 0, kWide, 8}, true);
    const Color32 first{255, 0, 0, 255}, again{0, 255, 0, 255};
    auto slant = [](Color32 c) {
        ScreenVertex a{0, 0, c, 0, 0, 0.013f}, b{kWide, 0, c, 0, 0, 0.971f}, d{kWide, 8, c, 0, 0, 0.977f},
            e{0, 8, c, 0, 0, 0.017f};
        return std::vector<ScreenVertex>{a, b, d, a, d, e};
    };
    const RectInt all{0, 0, kWide, 8}, columns{301, 0, 90, 8};
    auto base = slant(first), over = slant(again);
    r.DrawTriangles(base.data(), base.size(), nullptr, BlendMode::Opaque, all, DepthTest::TestAndWrite);
    r.DrawTriangles(over.data(), over.size(), nullptr, BlendMode::Opaque, columns, DepthTest::Test, &all);
    int failed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = columns.x; x < columns.x + columns.width; ++x) failed += r.pixels()[y * kWide + x] == again ? 0 : 1;
    EXPECT_EQ(failed, 0);
}

}  // namespace
