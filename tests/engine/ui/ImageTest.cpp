/*
 * Draws images on a 750 x 1334 screen and checks single pixels to see which parts are covered.
 * Partly filled images are tested from a table of cases, the threshold material by sampling many
 * points at three threshold values. A changed setting shows up in the pixels only after another
 * Render.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    // Points (relative to the image's 0..1 area) expected filled and empty.
    Vector2 filled, empty;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, FilledImagesDrawTheirFraction) {
    const auto& c = GetParam();
    UITestScene ui(750, 1334);
    auto* r = ui.AddRect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
    auto* image = ui.AddImage(r, Color::green());
    image->set_type(ImageType::Filled);
    image->set_fillMethod(c.method);
    image->set_fillOrigin(c.origin);
    image->set_fillAmount(c.amount);
    ui.Render();
    // Turns a 0..1 point into a screen pixel. The 400 x 400 image is centred on (375, 667), so its
    // lower-left corner is (175, 467). A horizontal fill of 0.3 ends at x 295: the point 0.2 is at
    // 255, filled, and 0.4 is at 335, empty.
    auto at = [&](Vector2 f) { return ui.Pixel(175 + 400 * f.x, 467 + 400 * f.y); };
    EXPECT_TRUE(IsColor(at(c.filled), 0, 255, 0));
    EXPECT_TRUE(IsColor(at(c.empty), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(FillCase{"HorizontalLeft", FillMethod::Horizontal, 0, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
                      FillCase{"HorizontalRight", FillMethod::Horizontal, 1, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
                      FillCase{"VerticalBottom", FillMethod::Vertical, 0, 0.5f, {0.5f, 0.3f}, {0.5f, 0.7f}},
                      // From the bottom, clockwise, a quarter turn covers the lower-left quarter.
                      FillCase{"Radial", FillMethod::Radial360, 0, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageTest, ThresholdMaterialCoversFullyAtOneAndNotAtZero) {
    UITestScene ui(750, 1334);
    auto* r = ui.AddRect("Cover", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* cover = ui.AddImage(r, Color::white());
    auto m = std::make_shared<Material>("UI/Transition");
    m->SetFloat("_Threshold", 1.0f);
    cover->set_material(m);
    ui.Render();
    int white = 0, samples = 0;
    for (int y = 20; y < 1334; y += 97)
        for (int x = 13; x < 750; x += 53, ++samples) white += IsColor(ui.Pixel(x, y), 255, 255, 255) ? 1 : 0;
    // The grid has 14 x 14 = 196 points, and a single uncovered one fails the test.
    EXPECT_EQ(white, samples);
    // The image holds the same material object, so changing it here is enough for the next render.
    m->SetFloat("_Threshold", 0.0f);
    ui.Render();
    EXPECT_TRUE(IsColor(ui.Pixel(375, 667), 0, 0, 0));
    // Halfway the top-left is covered and the bottom-right still open.
    m->SetFloat("_Threshold", 0.5f);
    ui.Render();
    int topLeft = 0, bottomRight = 0;
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < 200; x += 4) {
            topLeft += IsColor(ui.Pixel(x, 1333 - y), 255, 255, 255, 60) ? 1 : 0;
            bottomRight += IsColor(ui.Pixel(749 - x, y), 255, 255, 255, 60) ? 1 : 0;
        }
    // Each corner gives 50 x 50 = 2500 samples. More than 80% must be covered at the top left and
    // fewer than 4% at the bottom right.
    EXPECT_GT(topLeft, 2000);
    EXPECT_LT(bottomRight, 100);
}

}  // namespace
