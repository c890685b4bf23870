/*
 * Draws the background pictures and checks them by their pixels: against the PNG files in the
 * asset folder, against other seeds, against each other and at chosen points of two patterns. Two
 * helpers measure how far a pair of pictures differs, one by the worst channel and one by the
 * average. Another turns world units into a pixel, so pattern checks can use the picture's own
 * measures. Comparisons between drawings use a small size, while the asset and pattern checks use
 * the default one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "game/stage/BackgroundTextures.h"

using namespace engine;
using App::Core::BackgroundTextures;
using kLocation = App::Core::Define::kLocation;

namespace {

// Tests walk the styles by casting 0 to 5 to kLocation, so this count must follow the enum; 6
// serves below as an unknown style.
constexpr int kStyles = 6;
// A fifth of the shipped size: the same picture, quick to make.
constexpr int kSmallWidth = 108;
constexpr int kSmallHeight = 192;

// Alpha is left out. Pixels are paired by index up to the size of the first picture, so both must
// have the same dimensions.
int MaxChannelDifference(const Texture& a, const Texture& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const Color32 &p = a.pixels()[i], &q = b.pixels()[i];
        worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    return worst;
}

// The average is taken over three channels per pixel: if each pixel differs by 3 in red alone, the
// result is 1.
double MeanDifference(const Texture& a, const Texture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const Color32 &p = a.pixels()[i], &q = b.pixels()[i];
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / (3.0 * a.pixels().size());
}

// A pixel at a world point of the picture (units from the bottom-left corner).
Color32 At(const Texture& t, float x, float y) {
    // Pixels per world unit, taken from the width and used for both axes, so the picture is
    // assumed to have square pixels.
    float unit = t.width() / BackgroundTextures::kQuadWidth;
    return t.GetPixel(static_cast<int>(x * unit), static_cast<int>(y * unit));
}

TEST(BackgroundTexturesTest, TheShippedImagesAreWhatTheGeneratorDraws) {
    Runtime rt;
    for (int i = 0; i < kStyles; ++i) {
        auto style = static_cast<kLocation>(i);
        SCOPED_TRACE(BackgroundTextures::Name(style));
        auto shipped =
            Texture2D::LoadPNG(std::string(VORRO_ASSET_DIR) + "/resources/Backgrounds/Textures/" +
                               BackgroundTextures::Name(style) + ".png");
        ASSERT_NE(shipped, nullptr) << "run vorro-backgrounds to make the images";
        auto drawn = BackgroundTextures::Create(style);
        ASSERT_NE(drawn, nullptr);
        // Equal sizes are required first, because the comparison below indexes both pixel arrays
        // together.
        ASSERT_EQ(shipped->width(), drawn->width());
        ASSERT_EQ(shipped->height(), drawn->height());
        // Rounding may differ by a level between compilers; a changed pattern differs by far more.
        EXPECT_LE(MaxChannelDifference(*shipped, *drawn), 2)
            << "the images are stale: run vorro-backgrounds";
    }
}

TEST(BackgroundTexturesTest, TheSameSeedDrawsTheSamePixelsAndAnotherSeedAnotherPicture) {
    for (int i = 0; i < kStyles; ++i) {
        auto style = static_cast<kLocation>(i);
        SCOPED_TRACE(BackgroundTextures::Name(style));
        auto a = BackgroundTextures::Create(style, kSmallWidth, kSmallHeight, 3);
        auto b = BackgroundTextures::Create(style, kSmallWidth, kSmallHeight, 3);
        auto c = BackgroundTextures::Create(style, kSmallWidth, kSmallHeight, 4);
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(a->pixels() == b->pixels());
        // A mean above 0.5 asks for a change across the picture, not just a few different pixels.
        EXPECT_GT(MeanDifference(*a, *c), 0.5);
        for (const auto& p : a->pixels()) ASSERT_EQ(p.a, 255);
    }
}

// Compares each of the 15 pairs once, as j starts after i. The limit of 12 is on the 0 to 255
// channel scale.
TEST(BackgroundTexturesTest, NoTwoStylesLookAlike) {
    std::vector<std::shared_ptr<Texture2D>> pictures;
    for (int i = 0; i < kStyles; ++i)
        pictures.push_back(
            BackgroundTextures::Create(static_cast<kLocation>(i), kSmallWidth, kSmallHeight));
    for (int i = 0; i < kStyles; ++i)
        for (int j = i + 1; j < kStyles; ++j)
            EXPECT_GT(MeanDifference(*pictures[i], *pictures[j]), 12.0)
                << "styles " << i << " and " << j;
}

TEST(BackgroundTexturesTest, DotsSitOnAStaggeredGridAndPaperCarriesRules) {
    // The first and third points are multiples of 0.95, on the main grid (4.75 is 5 steps, 9.5 is
    // 10). The second is shifted by half a step, 0.475, on both axes and lies on the interleaved
    // grid.
    auto dots = BackgroundTextures::Create(kLocation::Dot);
    // Dot centres on both interleaved grids are near white; the ground between them is pink.
    for (auto [x, y] : {std::pair{0.95f, 0.95f}, {1.425f, 1.425f}, {4.75f, 9.5f}}) {
        Color32 c = At(*dots, x, y);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 235) << x << "," << y;
    }
    // Shifted by half a step on x alone, the point falls between dots of both grids.
    Color32 ground = At(*dots, 0.95f + 0.475f, 0.95f);
    EXPECT_GT(ground.r, ground.g + 40);

    auto paper = BackgroundTextures::Create(kLocation::Paper);
    // On a rule the sheet turns blue; half a rule away it stays cream.
    int onRule = 0, between = 0;
    // Steps of 0.5 from 4.0 to 8.5 give ten samples. The eighth rule is at 0.62 * 8 = 4.96 and the
    // blank line at 5.27. One of the ten rule samples may miss; the blank ones may not.
    for (float x = 4.0f; x < 9.0f; x += 0.5f) {
        Color32 rule = At(*paper, x, 0.62f * 8), blank = At(*paper, x, 0.62f * 8.5f);
        onRule += rule.b > rule.r + 10;
        between += blank.r >= blank.b;
    }
    EXPECT_GE(onRule, 9);
    EXPECT_EQ(between, 10);
}

TEST(BackgroundTexturesTest, ASizeWithoutPixelsOrAnUnknownStyleGivesNothingAndOneLine) {
    LogCapture capture;
    EXPECT_EQ(BackgroundTextures::Create(kLocation::Wood, 0, 10), nullptr);
    EXPECT_EQ(BackgroundTextures::Create(static_cast<kLocation>(6), 10, 10), nullptr);
    EXPECT_EQ(BackgroundTextures::Name(static_cast<kLocation>(-1)), "");
    // The two Create calls account for both errors, so Name with an unknown style returns an empty
    // string without logging one.
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_EQ(BackgroundTextures::Name(kLocation::WallPaper), "WallPaper");
}

}  // namespace
