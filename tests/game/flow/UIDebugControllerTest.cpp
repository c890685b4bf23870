// The debug panel on the real play scene.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FlowWorld.h"
#include "engine/ui/Text.h"
#include "game/ui/UIDebugController.h"

namespace {

using namespace vorro_test;
using App::Core::UIDebugController;

// Launch has to come first in each test: it finds the panel that Label and TitleOnlyPart search,
// and until then the pointer is null.
class UIDebugControllerTest : public ::testing::Test {
protected:
    void Launch(bool dev) {
        world.dev = dev;
        world.Launch("Root");
        ASSERT_TRUE(world.WaitForStage(1));
        // The argument true includes inactive objects. Without it the panel of a release build,
        // which is switched off, would not be found.
        panel = engine::Entik::FindObjectOfType<UIDebugController>(true);
        ASSERT_NE(panel, nullptr);
    }
    // Finds a label by the name of the text's direct parent. When there is none, the returned text
    // names the missing button, so the failed comparison shows which one it was.
    std::string Label(const char* buttonName) const {
        for (auto* text : panel->entik()->GetComponentsInChildren<engine::Text>(true))
            if (text->entik()->transform()->parent()->entik()->name() == buttonName) return text->text();
        return "(no " + std::string(buttonName) + ")";
    }
    engine::Entik* TitleOnlyPart() const {
        for (auto* rect : panel->entik()->GetComponentsInChildren<engine::RectTransform>(true))
            if (rect->entik()->name() == "TitleOnly") return rect->entik();
        return nullptr;
    }

    FlowWorld world;
    // Found once in Launch and used again after stage reloads, so the panel has to outlive the
    // stage's scene.
    UIDebugController* panel = nullptr;
};

TEST_F(UIDebugControllerTest, ReleaseBuildsNeverShowThePanel) {
    Launch(false);
    EXPECT_FALSE(panel->entik()->activeSelf());
}

TEST_F(UIDebugControllerTest, SwitchLabelsFollowThePlayingDataExactly) {
    Launch(true);
    EXPECT_TRUE(panel->entik()->activeInHierarchy());
    EXPECT_EQ(Label("BtnClearMode"), "クリア\nなし");
    EXPECT_EQ(Label("BtnBallZoom"), "ボール拡大\nなし");
    panel->OnClickToggleClearMode();
    EXPECT_TRUE(FlowWorld::Playing().WithClear());
    EXPECT_EQ(Label("BtnClearMode"), "クリア\nあり");
    panel->OnClickToggleClearMode();
    EXPECT_EQ(Label("BtnClearMode"), "クリア\nなし");
    panel->OnClickToggleNeedBallZoom();
    EXPECT_TRUE(FlowWorld::Playing().GetNeedBallZoom());
    EXPECT_EQ(Label("BtnBallZoom"), "ボール拡大\nあり");
    // Only the panel's redraw changes a label.
    FlowWorld::Playing().ToggleNeedBallZoom();
    EXPECT_EQ(Label("BtnBallZoom"), "ボール拡大\nあり");
    panel->RedrawBtnTitle();
    EXPECT_EQ(Label("BtnBallZoom"), "ボール拡大\nなし");
}

// With FiringCount at 2, the click on Next raises the shared count to 1 and does nothing more. The
// click on Prev brings it to 2, so Prev acts and the count returns to 0.
TEST_F(UIDebugControllerTest, TheFiringCounterIsSharedByEveryButton) {
    Launch(true);
    panel->FiringCount = 2;
    auto* before = GameServiceLocator::GetGameController();
    panel->OnClickNext();  // counted, does nothing
    EXPECT_EQ(panel->ClickCount(), 1);
    // Gives a wrongly started reload a few frames to show itself before the controller is
    // compared.
    world.rt().RunFrames(3);
    EXPECT_EQ(GameServiceLocator::GetGameController(), before);
    EXPECT_FALSE(App::Core::UserDataHelper::IsClear(1));
    panel->OnClickPrev();  // fires: back from stage 1 reloads stage 1
    EXPECT_EQ(panel->ClickCount(), 0);
    // Stage 1 is loaded both before and after, so a changed game controller is the sign of the
    // reload. The old pointer is only compared, never followed.
    ASSERT_TRUE(world.RunUntil([&] { return GameServiceLocator::GetGameController() != before; }));
    ASSERT_TRUE(world.WaitForStage(1));
    EXPECT_FALSE(App::Core::UserDataHelper::IsClear(1));
}

// FiringCount is left as it is here, and a single click is enough to act. Prev must go back to
// stage 1 even though it is now cleared.
TEST_F(UIDebugControllerTest, NextMarksTheStageClearedAndLoadsTheNextOne) {
    Launch(true);
    panel->OnClickNext();
    EXPECT_TRUE(App::Core::UserDataHelper::IsClear(1));
    ASSERT_TRUE(world.WaitForStage(2));
    panel->OnClickPrev();
    ASSERT_TRUE(world.WaitForStage(1));
}

TEST_F(UIDebugControllerTest, TheTitleOnlyPartMirrorsTheTitleScreen) {
    Launch(true);
    ASSERT_NE(TitleOnlyPart(), nullptr);
    // Runs a frame so that the panel can take over the title's state before it is read; the same
    // is done after the tap.
    world.rt().Frame();
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShown());
    EXPECT_TRUE(TitleOnlyPart()->activeSelf());
    world.TapStage();
    world.rt().Frame();
    EXPECT_FALSE(world.OutGame()->TitleController()->IsShown());
    EXPECT_FALSE(TitleOnlyPart()->activeSelf());
}

TEST_F(UIDebugControllerTest, ChangingTheBackgroundOrTheFingerMarkerReloadsTheStage) {
    Launch(true);
    // The clicks run in this order in one world, and both results are checked at the end, so the
    // second reload must also keep the background chosen by the first.
    const std::vector<std::function<void()>> clicks = {[this] { panel->OnClickChangeLocation(); },
                                                       [this] { panel->OnClickToggleNeedShowFinger(); }};
    for (const auto& click : clicks) {
        auto* before = GameServiceLocator::GetGameController();
        click();
        ASSERT_TRUE(world.RunUntil([&] { return GameServiceLocator::GetGameController() != before; }, 10.0));
        ASSERT_TRUE(world.WaitForStage(1));
    }
    EXPECT_EQ(FlowWorld::Playing().Location(), App::Core::Define::kLocation::Paper);
    EXPECT_TRUE(FlowWorld::Playing().NeedShowFinger());
}

// One change leads to Paper, as the test above shows; the sixth has to wrap round to Wood.
TEST_F(UIDebugControllerTest, SixLocationChangesComeBackToTheFirstBackground) {
    Launch(true);
    for (int i = 0; i < 6; ++i) {
        panel->OnClickChangeLocation();
        ASSERT_TRUE(world.WaitForStage(1));
    }
    EXPECT_EQ(FlowWorld::Playing().Location(), App::Core::Define::kLocation::Wood);
}

}  // namespace
