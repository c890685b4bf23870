/*
 * Compares the outline routine with a slow reference that follows the definition directly.
 * Hand-checkable single pixels come first, then seeded random coverage, then input with no usable
 * glyph data. In all of them the result is larger than the input by the radius on each side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/stage/GlyphOutline.h"

using App::Vorro::GlyphOutline;

namespace {

// The outline by its definition: the most coverage within the disc around each pixel.
std::vector<float> DiscMax(const std::vector<float>& c, int w, int h, int r) {
    // The output has a margin of r on all four sides, so output pixel (x, y) lies over input pixel
    // (x - r, y - r).
    const int W = w + 2 * r, H = h + 2 * r;
    std::vector<float> out(static_cast<size_t>(W) * H, 0.0f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int gx = x + dx - r, gy = y + dy - r;
                    if (dx * dx + dy * dy > r * r || gx < 0 || gy < 0 || gx >= w || gy >= h) continue;
                    out[static_cast<size_t>(y) * W + x] = std::max(out[static_cast<size_t>(y) * W + x], c[static_cast<size_t>(gy) * w + gx]);
                }
    return out;
}

TEST(GlyphOutlineTest, OnePixelGrowsIntoADiscOfTheOutlineWidth) {
    // With radius 1 the result is 3 x 3: the corners have 1 + 1 = 2 > 1 and stay 0, which leaves a
    // plus shape.
    for (int r : {1, 2, 6}) {
        auto ring = GlyphOutline::Dilate({1.0f}, 1, 1, r);
        const int W = 1 + 2 * r;
        ASSERT_EQ(ring.size(), static_cast<size_t>(W) * W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                int dx = x - r, dy = y - r;
                EXPECT_EQ(ring[static_cast<size_t>(y) * W + x], dx * dx + dy * dy <= r * r ? 1.0f : 0.0f)
                    << "radius " << r << " at " << dx << ", " << dy;
            }
    }
}

TEST(GlyphOutlineTest, MatchesTheDiscDefinitionOnUnevenCoverage) {
    // A fixed seed gives the same coverage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    struct Case {
        int width, height, radius;
    };
    for (Case c : {Case{13, 9, 0}, Case{13, 9, 3}, Case{40, 23, 6}, Case{3, 30, 5}}) {
        std::vector<float> coverage(static_cast<size_t>(c.width) * c.height);
        // Mostly empty, like glyphs: some pixels partly or wholly covered.
        for (float& v : coverage) v = value(random) < 0.2f ? value(random) : 0.0f;
        // Exact equality is fair here: taking a maximum picks one of the input values and rounds
        // nothing.
        EXPECT_EQ(GlyphOutline::Dilate(coverage, c.width, c.height, c.radius),
                  DiscMax(coverage, c.width, c.height, c.radius))
            << c.width << "x" << c.height << " radius " << c.radius;
    }
}

// The size still follows the arguments: (0 + 2 * 3) squared and (4 + 2 * 1) squared are both 36.
TEST(GlyphOutlineTest, NoGlyphsGiveAnEmptyRing) {
    EXPECT_EQ(GlyphOutline::Dilate({}, 0, 0, 3), std::vector<float>(36, 0.0f));
    EXPECT_EQ(GlyphOutline::Dilate({0.5f}, 4, 4, 1), std::vector<float>(36, 0.0f));  // too few values
}

}  // namespace
