// The screen-fitting components on the screen shapes the game meets: the 750 x 1334 design,
// 9:19.5 phones, 4:3 tablets and cut-outs.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "game/ui/AdjustResolutionRectTransform.h"
#include "game/ui/CameraAdjustFieldOfView.h"
#include "game/ui/CanvasScalePresenter.h"
#include "game/ui/UILetterCanvas.h"

namespace vorro_test {
namespace {

using App::Core::UILetterCanvas;
using ZoLib::AdjustResolutionRectTransform;
using ZoLib::CameraAdjustFieldOfView;
using ZoLib::ViewAreaOffset;

// The last field is the expected answer: whether the side bars stay on a screen of this size.
struct ScreenCase {
    int width, height;
    bool bars;
};

class LetterCanvasTest : public ::testing::TestWithParam<ScreenCase> {};

// The bars are made the way the play scene makes them: two rectangles at the sides of the
// design area, whose width the component sets.
TEST_P(LetterCanvasTest, BarsStayOnlyOnScreensWiderThanTheDesign) {
    const ScreenCase c = GetParam();
    UiTestWorld world(c.width, c.height);
    auto* root = engine::Entik::Create("Letter");
    root->SetActive(false);  // set the fields before the creation hook runs
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    auto* left = UiTestWorld::Element("Left", root)->GetComponent<engine::RectTransform>();
    auto* right = UiTestWorld::Element("Right", root)->GetComponent<engine::RectTransform>();
    for (auto* bar : {left, right}) {
        // Both x anchors are 0, so sizeDelta.x is the bar's width itself. The y anchors span the
        // parent, so the 40 is added to the parent's height and should survive the change of
        // width.
        bar->set_anchorMin({0, 0});
        bar->set_anchorMax({0, 1});
        bar->set_sizeDelta({10, 40});
    }
    auto* letter = root->AddComponent<UILetterCanvas>();
    engine::FieldList fields;
    // The two references are reached by name through the reflected field list. Each address is
    // cast to the field's type, so the cast has to change along with the declaration.
    letter->Reflect(fields);
    *static_cast<engine::Ref<engine::RectTransform>*>(fields.Find("_mLeftLetterRect")->address) = left;
    *static_cast<engine::Ref<engine::RectTransform>*>(fields.Find("_mRightLetterRect")->address) = right;
    root->SetActive(true);
    // The component can still be asked here even when the bars are not needed, since its object
    // goes only at the end of the frame.
    EXPECT_EQ(letter->NeedsBars(c.width, c.height), c.bars);
    world.rt.Frame();  // a removal takes effect at the end of the frame

    if (c.bars) {
        ASSERT_NE(engine::Entik::Find("Letter"), nullptr);
        for (auto* bar : {left, right}) {
            // Each bar is made as wide as the whole screen, for example 1536 on the 1536x2048
            // tablet.
            EXPECT_FLOAT_EQ(bar->sizeDelta().x, static_cast<float>(c.width));
            EXPECT_FLOAT_EQ(bar->sizeDelta().y, 40.0f) << "the height is kept";
        }
    } else {
        EXPECT_EQ(engine::Entik::Find("Letter"), nullptr) << "the side-bar object removes itself";
    }
}

// The design is 750 / 1334 = 0.56222 wide for its height. 1080x1920 gives 0.5625, just above it,
// so the bars stay; 375x667 gives exactly the design's ratio, so they go.
INSTANTIATE_TEST_SUITE_P(Screens, LetterCanvasTest,
                         ::testing::Values(ScreenCase{1536, 2048, true},   // 3:4 tablet
                                           ScreenCase{1080, 1440, true},   // 3:4
                                           ScreenCase{1080, 2340, false},  // 9:19.5 phone
                                           ScreenCase{750, 1334, false},   // exactly the design
                                           ScreenCase{375, 667, false},    // the design at half size
                                           ScreenCase{1080, 1920, true}),  // 9:16 is a hair wider than the design
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

struct CameraCase {
    int width, height;
    bool orthographic;
    float factor;  // expected multiplier of the size or field of view
};

class CameraFitTest : public ::testing::TestWithParam<CameraCase> {};

// An orthographic size is half the visible height, so the visible width is size x 2 x width /
// height. Multiplying the size by design ratio over screen ratio keeps that width: on 1080x2340 it
// is 0.5622 / 0.4615 = 1.218, and 5 becomes about 6.09.
TEST_P(CameraFitTest, KeepsTheDesignedWidthOnTallScreens) {
    const CameraCase c = GetParam();
    UiTestWorld world(c.width, c.height);
    auto* e = engine::Entik::Create("Camera");
    // The object stays inactive until the camera has its designed values, because the component
    // fits the camera when it comes to life and works from what it finds there.
    e->SetActive(false);
    auto* camera = e->AddComponent<engine::Camera>();
    camera->set_orthographic(c.orthographic);
    camera->set_orthographicSize(5.0f);
    camera->set_fieldOfView(40.0f);
    e->AddComponent<CameraAdjustFieldOfView>();
    e->SetActive(true);
    if (c.orthographic)
        EXPECT_NEAR(camera->orthographicSize(), 5.0f * c.factor, 1e-4f);
    else
        EXPECT_NEAR(camera->fieldOfView(), 40.0f * c.factor, 1e-3f);
}

// The orthographic cases follow the ratio both ways: 1536x2048 gives about 0.75, so 5 shrinks to
// about 3.75. The perspective cases never go below 1, and there the factor multiplies the angle
// itself, not its tangent: 40 degrees becomes about 48.7 on 1080x2340.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFitTest,
    ::testing::Values(CameraCase{1080, 2340, true, (750.0f / 1334.0f) / (1080.0f / 2340.0f)},   // about 1.218
                      CameraCase{1536, 2048, true, (750.0f / 1334.0f) / (1536.0f / 2048.0f)},   // wider: smaller
                      CameraCase{750, 1334, true, 1.0f},
                      CameraCase{1080, 2340, false, (2340.0f / 1080.0f) / (1334.0f / 750.0f)},  // about 1.218
                      CameraCase{1536, 2048, false, 1.0f},  // a perspective camera never zooms in
                      CameraCase{540, 960, false, 1.0f},    // 9:16 is a hair wider than the design
                      CameraCase{750, 1334, false, 1.0f}),
    [](const auto& info) {
        return std::string(info.param.orthographic ? "Ortho" : "Persp") + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

TEST(CameraFitTest, TheDocumentedPhoneFactor) {
    UiTestWorld world(1080, 2340);
    auto* camera = engine::Entik::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_fieldOfView(40.0f);
    // The component is not attached to any object: Adjust works only with the camera and the size
    // passed to it.
    CameraAdjustFieldOfView fit;
    fit.Adjust(*camera, 1080, 2340);
    EXPECT_NEAR(camera->fieldOfView() / 40.0f, 1.218f, 0.001f);
}

TEST(CanvasScalePresenterTest, MatchBlendsBetweenTheTwoBounds) {
    struct Case {
        int w, h;
        float match;
    };
    // The bounds are 1.77777 and 1.33333, not 16/9 and 4/3: 1536x2048 (4:3 to the last digit)
    // matches a hair less than 1, and a ratio between 1.77777 and 16/9 still matches width.
    const auto expected = [](double ratio) { return std::clamp((ratio - 1.77777) / (1.33333 - 1.77777), 0.0, 1.0); };
    // 1000x1000 would give 1.75 and is held at 1. 400000x711110 has the ratio 1.777775, just past
    // the bound, so it is held at 0. 1200x1600 has the same ratio as 1536x2048, and its 1.0 passes
    // within the tolerance.
    for (Case c : {Case{1080, 1920, 0.0f}, Case{1080, 2340, 0.0f}, Case{750, 1334, 0.0f}, Case{1536, 2048, 0.99999f}, Case{1200, 1600, 1.0f},
                   Case{1000, 1000, 1.0f}, Case{20000, 31111, 0.5f}, Case{400000, 711110, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(CanvasScalePresenter::MatchFor(c.w, c.h), c.match, 2e-5f);
        // The table above is rounded; this second check against the formula is tight enough to
        // notice bounds of 16/9 and 4/3.
        EXPECT_NEAR(CanvasScalePresenter::MatchFor(c.w, c.h), expected(static_cast<double>(c.h) / c.w), 1e-6);
    }
    // On a real canvas, when it is created.
    UiTestWorld world(1536, 2048);
    auto* e = engine::Entik::Create("Canvas");
    e->AddComponent<engine::RectTransform>();
    e->AddComponent<engine::Canvas>();
    // The scaler is added before the presenter, which sets the match on it when it is created.
    auto* scaler = e->AddComponent<engine::CanvasScaler>();
    e->AddComponent<CanvasScalePresenter>();
    EXPECT_NEAR(scaler->matchWidthOrHeight(), 0.99999f, 2e-5f);
}

class SafeAreaTest : public ::testing::Test {
protected:
    // A full-screen panel with the offsets the play scene uses.
    engine::RectTransform* Panel(UiTestWorld&) {
        auto* e = UiTestWorld::Element("Panel");
        // Inactive until all three sets of offsets are filled in, so the component does not start
        // with its defaults.
        e->SetActive(false);
        auto* rect = e->GetComponent<engine::RectTransform>();
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 1});
        // With the anchors at the parent's corners and no size of its own, the panel starts with
        // both offsets at 0, so any other value in the tests comes from the component.
        rect->set_sizeDelta({0, 0});
        auto* adjust = e->AddComponent<AdjustResolutionRectTransform>();
        // The values are given as top, bottom and then the two sides. They differ between the
        // three sets, so a result shows which set was used.
        adjust->NormalOffset = ViewAreaOffset(1, 2, 30, 40);
        adjust->iPhoneXPortraitOffset = ViewAreaOffset(64, 40, 50, 60);
        adjust->iPhoneXLandscapeOffset = ViewAreaOffset(5, 30, 70, 80);
        e->SetActive(true);
        return rect;
    }
};

TEST_F(SafeAreaTest, CutOutPortraitScreenTakesThePortraitTopAndBottomOnly) {
    UiTestWorld world(1080, 2400);
    // The cut-out is in place before the panel is activated, so the component meets it from the
    // start.
    engine::Screen::SimulateCutout(90, 60);
    auto* rect = Panel(world);
    world.rt.Frame();
    // offsetMax is measured from the parent's top right corner, so moving the top edge 64 inwards
    // is -64. The cut-out's own 90 and 60 do not appear in the result: it only selects the set of
    // offsets.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -64.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 40.0f);
    EXPECT_FLOAT_EQ(rect->offsetMax().x, 0.0f) << "left and right are not applied";
    EXPECT_FLOAT_EQ(rect->offsetMin().x, 0.0f);
}

TEST_F(SafeAreaTest, ScreenWithoutCutOutTakesTheNormalOffsets) {
    // The size is the same as in the portrait cut-out test, so the shape of the screen alone does
    // not select the cut-out offsets.
    UiTestWorld world(1080, 2400);
    auto* rect = Panel(world);
    world.rt.Frame();
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -1.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 2.0f);
}

TEST_F(SafeAreaTest, CutOutLandscapeScreenTakesTheLandscapeOffsets) {
    UiTestWorld world(2400, 1080);
    engine::Screen::SimulateCutout(90, 40);
    auto* rect = Panel(world);
    world.rt.Frame();
    // The width is now greater than the height, so the landscape set applies: top 5 becomes -5 and
    // bottom 30 stays 30.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -5.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 30.0f);
}

TEST(ViewAreaOffsetTest, SubtractsFieldByField) {
    EXPECT_EQ(ViewAreaOffset(10, 20, 30, 40) - ViewAreaOffset(1, 2, 3, 4), ViewAreaOffset(9, 18, 27, 36));
}

}  // namespace
}  // namespace vorro_test
