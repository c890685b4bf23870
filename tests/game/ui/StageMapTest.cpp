// The stage map of the play scene: its tiles follow the saved cleared flags for a list of any
// length, a locked tile only says so, a cleared or next tile asks to play it, a drag scrolls; and
// it fits the screen on a phone, a tall phone and a tablet (pictures in "ui-screens/map/").
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ScreensScene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UISystem.h"
#include "game/data/UserDataHelper.h"
#include "game/ui/UIStageMapController.h"

namespace vorro_test {
namespace {

using App::Core::UIStageMapController;
using kTile = UIStageMapController::kTile;

// Opens the stage map in a running play scene and checks its tiles, taps, drags and layout. The
// fixture loads the screens, hides them and swaps in scripted input; a test then sets cleared
// flags before it calls Show, and pointer input goes through Press. Stage numbers the map asks to
// play are gathered in a list, so a test can tell a play request from silence. The parameterised
// test at the end builds its own world per screen shape instead, because this fixture's size is
// fixed.
class StageMapTest : public ::testing::Test {
protected:
    StageMapTest() {
        EXPECT_TRUE(screens.Load());
        map = screens.outGame->StageMapController();
        EXPECT_NE(map, nullptr);
        screens.outGame->AllHide();
        map->DelegateOnPlay += [this](int n) { played.push_back(n); };
        // The input system takes ownership of the backend; script only borrows it for queueing
        // events.
        script = world.rt.Module<engine::InputSystem>().SetBackend(std::make_unique<engine::ScriptedInput>());
        world.rt.Frame();
    }
    static engine::Vector2 Centre(engine::Entik* e) {
        engine::Vector3 c[4];
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and
        // (180, 280) give (140, 240).
        e->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    const UIStageMapController::Tile& TileOf(int n) {
        for (const auto& t : map->Tiles())
            if (t.stageNo == n) return t;
        // ADD_FAILURE records the failure without leaving the method, so a reference must still be
        // returned; the fallback needs a list with at least one tile.
        ADD_FAILURE() << "no tile " << n;
        return map->Tiles().front();
    }
    // The mouse pressed at `from`, moved to `to` over ten frames, released there.
    void Press(engine::Vector2 from, engine::Vector2 to) {
        long long f = world.rt.time().frameCount + 1;
        script->MouseDown(f, from);
        // Equal points make this a tap held still; a 200 pixel drag moves 20 pixels per frame.
        for (int i = 1; i <= 10; ++i) script->MouseMove(f + i, from + (to - from) * (i / 10.0f));
        script->MouseUp(f + 11, to);
        // Press, ten moves and release take 12 frames; the extra one lets the release take effect
        // before the caller checks.
        world.rt.RunFrames(13);
    }

    // Must stay declared before screens, which is built from it and destroyed first.
    UiTestWorld world{540, 960};
    ScreensScene screens{world};
    UIStageMapController* map = nullptr;
    std::vector<int> played;
    engine::ScriptedInput* script = nullptr;
};

TEST_F(StageMapTest, TilesFollowTheSavedClearedFlagsForListsOfAnyLength) {
    // Stage 3 is left out on purpose: the next tile is the first gap, not the one after the
    // highest cleared stage.
    for (int n : {1, 2, 4}) App::Core::UserDataHelper::SetIsClear(n);
    struct Case {
        int listLength;
        std::vector<kTile> expected;
    };
    const std::vector<Case> cases = {
        {6, {kTile::Cleared, kTile::Cleared, kTile::Next, kTile::Cleared, kTile::Locked, kTile::Locked}},
        {3, {kTile::Cleared, kTile::Cleared, kTile::Next}},
        // A list shorter than the progress: its tiles, then where play goes on.
        {2, {kTile::Cleared, kTile::Cleared, kTile::Next}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listLength);
        map->Show(c.listLength);
        // A wrong count has to end the test here, as the loop indexes Tiles() by the expected
        // length.
        ASSERT_EQ(map->Tiles().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const auto& tile = map->Tiles()[i];
            EXPECT_EQ(tile.stageNo, c.listLength == 2 && i == 2 ? 3 : static_cast<int>(i) + 1);
            EXPECT_EQ(tile.state, c.expected[i]) << "tile " << tile.stageNo;
            ASSERT_TRUE(tile.entik && tile.entik->activeInHierarchy());
            auto* label = tile.entik->transform()->Find("Number")->entik()->GetComponent<engine::TextBase>();
            EXPECT_EQ(label->text(), std::to_string(tile.stageNo));
        }
    }
    map->Show(120);
    EXPECT_EQ(map->Tiles().size(), 120u) << "one tile per entry of a long list";
    EXPECT_GT(map->MaxScroll(), 0.0f);
    EXPECT_EQ(TileOf(120).state, kTile::Locked);
    // Stage 4 is cleared, yet the answer is 3, and the list of 120 just shown does not change it.
    EXPECT_EQ(UIStageMapController::FirstUnclearedStage(), 3);
}

TEST_F(StageMapTest, ALockedTileOnlySaysItIsLockedAndAPlayableOneAsksToBePlayed) {
    App::Core::UserDataHelper::SetIsClear(1);
    map->Show(10);
    EXPECT_FALSE(map->IsLockedNoticeShown());
    Press(Centre(TileOf(5).entik.get()), Centre(TileOf(5).entik.get()));
    EXPECT_TRUE(map->IsLockedNoticeShown());
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(map->IsShown()) << "the map stays";
    // The extra 0.1 seconds carries the clock past the moment the notice ends.
    world.Seconds(map->NoticeSeconds + 0.1f);
    EXPECT_FALSE(map->IsLockedNoticeShown()) << "said briefly";

    Press(Centre(TileOf(1).entik.get()), Centre(TileOf(1).entik.get()));
    // The handler only records the number and leaves the map open, so a second tile can be tapped
    // without another Show.
    Press(Centre(TileOf(2).entik.get()), Centre(TileOf(2).entik.get()));
    EXPECT_EQ(played, (std::vector<int>{1, 2})) << "the cleared stage and the next";
    EXPECT_FALSE(map->IsLockedNoticeShown());
}

TEST_F(StageMapTest, ADragScrollsAndPlaysNothing) {
    map->Show(60);
    ASSERT_GT(map->MaxScroll(), 0.0f);
    // Starting from zero makes the final offset equal to the drag alone, wherever Show left the
    // grid.
    map->SetScroll(0.0f);
    engine::Vector2 at = Centre(TileOf(9).entik.get());
    Press(at, {at.x, at.y + 200});
    // Scroll is in canvas units: at 540 pixels for a width of 750 the scale is 0.72, so 200 pixels
    // become about 277.8 units.
    EXPECT_NEAR(map->ScrollOffset(), 200.0f / (540.0f / 750.0f), 2.0f) << "the grid follows the finger";
    EXPECT_TRUE(played.empty()) << "a drag is no tap";
    // A tap on a locked tile would raise the notice and one on a playable tile would fill played,
    // so the two checks together cover either state of tile 9.
    EXPECT_FALSE(map->IsLockedNoticeShown());
}

TEST_F(StageMapTest, BackAsksToLeave) {
    int backs = 0;
    map->DelegateOnBack += [&] { ++backs; };
    map->Show(5);
    ASSERT_TRUE(screens.Tap("BtnMapBack"));
    EXPECT_EQ(backs, 1);
}

struct Size {
    int width, height;
};
class StageMapFitTest : public ::testing::TestWithParam<Size> {};

TEST_P(StageMapFitTest, TheMapFitsTheScreen) {
    const Size s = GetParam();
    UiTestWorld world(s.width, s.height);
    ScreensScene screens(world);
    ASSERT_TRUE(screens.Load());
    // With seven stages cleared, a list of 30 shows cleared, next and locked tiles in one picture.
    for (int n = 1; n <= 7; ++n) App::Core::UserDataHelper::SetIsClear(n);
    auto* map = screens.outGame->StageMapController();
    screens.outGame->AllHide();
    map->Show(30);
    world.Seconds(0.2f);
    // Corner 0 is the lower left and corner 2 the upper right; half a pixel of slack absorbs
    // rounding.
    auto inside = [&](engine::Entik* e, const char* what) {
        engine::Vector3 c[4];
        e->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        EXPECT_GE(c[0].x, -0.5f) << what;
        EXPECT_LE(c[2].x, s.width + 0.5f) << what;
        EXPECT_GE(c[0].y, -0.5f) << what;
        EXPECT_LE(c[2].y, s.height + 0.5f) << what;
    };
    inside(engine::Entik::Find("BtnMapBack"), "back button");
    inside(engine::Entik::Find("MapHeader"), "header");
    int shown = 0;
    for (const auto& tile : map->Tiles()) {
        engine::Vector3 c[4];
        tile.entik->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Tiles are held to the screen's width only, since rows further down may lie outside it
        // until scrolled to.
        EXPECT_GE(c[0].x, 0.0f) << "tile " << tile.stageNo;
        EXPECT_LE(c[2].x, static_cast<float>(s.width)) << "tile " << tile.stageNo;
        // A tile counts as shown when a hit test at its centre returns that very tile. Addresses
        // are compared, so the loop must bind by reference, not copy.
        if (map->TileAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}) == &tile) ++shown;
    }
    EXPECT_GE(shown, 12) << "at least three rows in view";
    const auto folder = std::filesystem::path(VORRO_BINARY_DIR) / "ui-screens/map";
    std::filesystem::create_directories(folder);
    // The size in the name keeps one shape's picture from overwriting another's.
    std::string file = "map-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    EXPECT_TRUE(world.rt.Module<engine::RenderSystem>().SaveScreenshot((folder / file).string()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageMapFitTest,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{768, 1024}),
                         [](const auto& info) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // which "540x960" satisfies.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vorro_test
