/*
 * Checks where rectangles end up on screen, mostly as corner positions in pixels with y pointing
 * up, and in places as drawn pixels too. Each test builds a canvas scene, adds rectangles by
 * anchors, pivot, size and offset, and compares them with positions worked out by hand. The canvas
 * scale multiplies sizes and offsets, while anchors follow the real screen. Other tests cover the
 * scale formula alone and the safe area of the screen.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Screen.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Corner 0 is the lower left and corner 2 the upper right, which is enough for an upright
// rectangle. The default tolerance allows just over half a pixel.
void ExpectCorners(RectTransform* r, float left, float bottom, float right, float top, float eps = 0.51f) {
    Vector3 c[4];
    r->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, left, eps);
    EXPECT_NEAR(c[0].y, bottom, eps);
    EXPECT_NEAR(c[2].x, right, eps);
    EXPECT_NEAR(c[2].y, top, eps);
}

struct ScreenCase {
    int width, height;
    float scale;  // expected canvas scale with the 750 x 1334 reference, matching width
};

class AnchoringAtScreenSizes : public ::testing::TestWithParam<ScreenCase> {};

// A badge pinned 20 units from the top-right corner and a bar stretched along the bottom with
// 10-unit margins, on a 750 x 1334 reference canvas.
TEST_P(AnchoringAtScreenSizes, ElementsFollowTheirAnchorsAndTheScale) {
    const auto& c = GetParam();
    UITestScene ui(c.width, c.height);
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
    auto* badge = ui.AddRect("Badge", nullptr, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-20, -20});
    auto* bar = ui.AddRect("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 0});
    // With anchors along the bottom edge, these offsets are distances from the anchors and replace
    // the size given above: 10 in from each side, and from 10 to 50 in height.
    bar->set_offsetMin({10, 10});
    bar->set_offsetMax({-10, 50});
    ui.AddImage(badge, Color::red());
    ui.AddImage(bar, Color::green());

    float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // The pivot is the top-right corner, so the left edge is 20 + 100 units in and the bottom edge
    // 20 + 50 units down. At 1080 pixels wide the left edge is 1080 - 120 * 1.44 = 907.2.
    ExpectCorners(badge, w - 120 * s, h - 70 * s, w - 20 * s, h - 20 * s);
    ExpectCorners(bar, 10 * s, 10 * s, w - 10 * s, 50 * s);

    ui.Render();
    EXPECT_TRUE(IsColor(ui.Pixel(w - 70 * s, h - 45 * s), 255, 0, 0));
    // This point lies in the 20-unit gap beside the badge. The last two checks do the same for the
    // bar's left margin and for the space above its top at 50.
    EXPECT_TRUE(IsColor(ui.Pixel(w - 10 * s, h - 45 * s), 0, 0, 0));
    EXPECT_TRUE(IsColor(ui.Pixel(w / 2, 30 * s), 0, 255, 0));
    EXPECT_TRUE(IsColor(ui.Pixel(5 * s, 30 * s), 0, 0, 0));
    EXPECT_TRUE(IsColor(ui.Pixel(w / 2, 55 * s), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Screens, AnchoringAtScreenSizes,
                         ::testing::Values(ScreenCase{750, 1334, 1.0f}, ScreenCase{1080, 1920, 1.44f},
                                           ScreenCase{375, 667, 0.5f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(LayoutTest, SameLayoutFollowsAResizeOfTheScreen) {
    UITestScene ui(750, 1334);
    auto* panel = ui.AddRect("Panel", nullptr, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 200}, {0, 0});
    // Stretched across the width, a size of -100 means 100 less than the parent: 650 wide, from 50
    // to 700. The height of 200 is centred on 667.
    ExpectCorners(panel, 50, 567, 700, 767);
    ui.Resize(1500, 2668);
    ExpectCorners(panel, 100, 1134, 1400, 1534);
}

struct MatchCase {
    int width, height;
    float match, expected;
};

class ScalerMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ScalerMatch, BlendsWidthAndHeightOnALogScale) {
    const auto& c = GetParam();
    // Built without a scene or any set reference size, so the cases rest on the default of 750 x
    // 1334.
    CanvasScaler scaler;
    scaler.set_matchWidthOrHeight(c.match);
    // For 1536 x 2048 the two scales are 2.048 and 1.5352, and halfway gives the square root of
    // their product, 1.7732. A plain average would give 1.7916. When both scales are 1, the match
    // value makes no difference.
    EXPECT_NEAR(scaler.ComputeScaleFactor(static_cast<float>(c.width), static_cast<float>(c.height)), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScalerMatch,
                         ::testing::Values(MatchCase{1080, 1920, 0.0f, 1.44f}, MatchCase{1080, 1920, 1.0f, 1920.0f / 1334},
                                           // halfway: the geometric mean of the two scales
                                           MatchCase{1536, 2048, 0.5f, 1.7732f}, MatchCase{750, 1334, 0.3f, 1.0f}));

TEST(LayoutTest, ChildrenNestInsideTheirParentsRectangleAndScale) {
    UITestScene ui(750, 1334);
    auto* parent = ui.AddRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    auto* child = ui.AddRect("Child", parent->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    ExpectCorners(child, 275, 617, 375, 717);
    // The parent grows about its centre pivot at (375, 667) to x 175..575. The child keeps the
    // left half, 175..375, so (400, 600) is inside the parent but outside the child.
    parent->transform()->set_localScale({2, 2, 1});
    ExpectCorners(child, 175, 567, 375, 767);
    EXPECT_TRUE(child->ContainsScreenPoint({200, 600}));
    EXPECT_FALSE(child->ContainsScreenPoint({400, 600}));
}

TEST(ScreenTest, SafeAreaLeavesOutASimulatedCutout) {
    UITestScene ui(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2400}));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::SimulateCutout(132, 102);
    Rect safe = Screen::safeArea();
    // The cutout takes 132 from the top and 102 from the bottom, leaving a height of 2166.
    EXPECT_EQ(safe, (Rect{0, 102, 1080, 2400 - 132 - 102}));
    EXPECT_NE(static_cast<int>(safe.height), Screen::height());
    Screen::SetResolution(2400, 1080, false);
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    // Turned sideways, the 132 is taken from both the left and the right, while the 102 stays at
    // the bottom.
    EXPECT_EQ(Screen::safeArea(), (Rect{132, 102, 2400 - 264, 1080 - 102}));
}

}  // namespace

// Drawing works out each element's layout once, parents first; nothing of that may stay behind
// the frame: moving a parent afterwards moves its child, for hit tests and the next frame alike.
TEST(LayoutTest, ALayoutChangedAfterAFrameIsSeenAtOnce) {
    UITestScene ui(750, 1334);
    auto* panel = ui.AddRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0});
    auto* dot = ui.AddRect("Dot", panel->transform(), {0, 0}, {0, 0}, {0, 0}, {40, 40}, {10, 10});
    ui.AddImage(panel, Color::blue());
    ui.AddImage(dot, Color::red());
    ui.Render();
    ExpectCorners(dot, 275 + 10, 567 + 10, 275 + 50, 567 + 50);
    EXPECT_TRUE(IsColor(ui.Pixel(305, 597), 255, 0, 0));

    panel->set_anchoredPosition({-200, 300});
    // Checked before the next Render, so positions kept from the last frame would fail here. The
    // panel's lower-left corner is now (75, 867).
    ExpectCorners(dot, 75 + 10, 867 + 10, 75 + 50, 867 + 50);
    EXPECT_TRUE(dot->ContainsScreenPoint({105, 897}));
    EXPECT_FALSE(dot->ContainsScreenPoint({305, 597}));
    ui.Render();
    EXPECT_TRUE(IsColor(ui.Pixel(105, 897), 255, 0, 0));
    EXPECT_TRUE(IsColor(ui.Pixel(305, 597), 0, 0, 0));

    // Scale and turn, through the Transform, are seen too.
    panel->transform()->set_localScale({2, 2, 1});
    // The dot's edges were 90 and 50 below and left of the panel's centre at (175, 967); doubling
    // makes them 180 and 100.
    ExpectCorners(dot, 175 - 180, 967 - 180, 175 - 100, 967 - 100);
}
