// The title screen and its settings panel on the real play scene.
#include "game/ui/UITitleController.h"

#include <gtest/gtest.h>

#include "ScreensScene.h"
#include "game/data/PlayingDataManager.h"
#include "game/services/QvHouseAdController.h"

namespace vorro_test {
namespace {

// Each test starts with the play scene loaded and the title shown in its Title(false) form, which
// the last test here calls the full one. world is declared before screens because members are
// built in that order and screens takes a reference to it.
class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screens.Load());
        title = screens.outGame->TitleController();
        world.rt.Frame();
        screens.outGame->AllHide();
        screens.outGame->Title(false);
        world.rt.Frame();
        // The counters are attached after the title has been set up, so starts and skins begin at
        // zero for the test body.
        title->DelegateOnStart += [this] { ++starts; };
        title->DelegateOnSkin += [this] { ++skins; };
    }
    // A null result from Find counts as inactive, so false does not tell an absent object from one
    // that is switched off.
    static bool Active(const char* name) {
        engine::Entik* e = engine::Entik::Find(name);
        return e && e->activeInHierarchy();
    }

    UiTestWorld world;
    ScreensScene screens{world};
    UITitleController* title = nullptr;
    int starts = 0, skins = 0;
};

TEST_F(TitleScreenTest, SettingsPanelStartsClosed) {
    EXPECT_FALSE(title->IsShowSettings());
    EXPECT_FALSE(Active("SettingsPanel"));
}

// The play scene saves its panel closed; a title whose panel was left open closes it itself.
TEST(TitleCreationTest, ClosesASettingsPanelLeftOpen) {
    UiTestWorld world;
    auto* e = UiTestWorld::Element("Title");
    e->SetActive(false);  // set the fields before the creation hook runs
    auto* panel = UiTestWorld::Element("Panel", e);
    // activeSelf is the panel's own flag, so it is true here although its parent is inactive.
    ASSERT_TRUE(panel->activeSelf());
    auto* title = e->AddComponent<UITitleController>();
    engine::FieldList fields;
    // Reflect lists the component's fields with their addresses, which lets the test put the panel
    // in by field name before the hook runs.
    title->Reflect(fields);
    *static_cast<engine::Ref<engine::Entik>*>(fields.Find("_mSettingsContainerObject")->address) = panel;
    e->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(title->IsShowSettings());
    title->OnClickSettings();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(title->IsShowSettings());
}

TEST_F(TitleScreenTest, StartAndSkinAreIgnoredWhileTheSettingsPanelIsOpen) {
    ASSERT_TRUE(screens.Tap("BtnSettings"));
    EXPECT_TRUE(title->IsShowSettings());
    EXPECT_TRUE(Active("SettingsPanel"));
    // The handlers are called directly, so the check rests on the controller's own handling and
    // not on the panel covering the buttons.
    title->OnClickStart();
    title->OnClickSkin();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(skins, 0);

    world.rt.Frame();
    ASSERT_TRUE(screens.Tap("BtnClose"));
    EXPECT_FALSE(title->IsShowSettings());
    EXPECT_FALSE(Active("SettingsPanel"));
    title->OnClickStart();
    title->OnClickSkin();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(skins, 1);
}

TEST_F(TitleScreenTest, TheOpenPanelCatchesTouchesMeantForTheStage) {
    ASSERT_TRUE(screens.Tap("BtnSettings"));
    world.rt.Frame();
    // The dimmed backdrop covers the screen, so a touch on it counts as a touch on the UI.
    EXPECT_TRUE(engine::UISystem::Current().IsPointerOverUi({375, 150}));
    ASSERT_TRUE(screens.Tap("BtnClose"));
    world.rt.Frame();
    EXPECT_FALSE(engine::UISystem::Current().IsPointerOverUi({375, 500}));
}

TEST_F(TitleScreenTest, TheHintAppearsOnTheFirstStagesOnly) {
    auto& playing = *App::Core::PlayingDataManager::I();
    int saved = playing.StageNo();
    for (int stage : {1, 2, 3, 8}) {
        playing.SetStage(stage);
        screens.outGame->AllHide();
        screens.outGame->Title(true);
        // Stages 1 and 2 expect the hint, 3 and 8 expect none, which pins the boundary between 2
        // and 3.
        EXPECT_EQ(Active("HintSwipeToStart"), stage <= 2) << "stage " << stage;
    }
    // Puts back the stage number read at the start, so the loop's last value, 8, does not stay in
    // the data manager.
    playing.SetStage(saved);
}

}  // namespace
}  // namespace vorro_test

namespace vorro_test {
namespace {

TEST_F(TitleScreenTest, FullTitlePlaysAHouseAdAndTheShortOneNone) {
    auto* houseAd = engine::Entik::FindObjectOfType<QvHouseAdController>(true);
    ASSERT_NE(houseAd, nullptr) << "the title carries the house ad";
    engine::Entik* contents = ScreensScene::FindAny("Contents");
    ASSERT_NE(contents, nullptr);

    // Between stages: no title-only objects, and the ad is not started.
    contents->SetActive(false);
    // Contents was switched off by hand just above, so finding it still off shows that this call
    // started no ad. The same flag has to turn on under Title(false) below.
    screens.outGame->Title(true);
    EXPECT_FALSE(Active("HouseAdCorner"));
    EXPECT_FALSE(contents->activeSelf()) << "no house ad played";

    screens.outGame->Title(false);
    EXPECT_TRUE(Active("HouseAdCorner"));
    EXPECT_TRUE(contents->activeSelf()) << "a random house ad is played";
    // The clip is picked at random, so just its range is checked: 0 up to the number of clips
    // minus one. An empty clip list could not pass both checks.
    EXPECT_GE(houseAd->currentVideoIndex(), 0);
    EXPECT_LT(houseAd->currentVideoIndex(), static_cast<int>(houseAd->VideoClips.size()));
}

}  // namespace
}  // namespace vorro_test
