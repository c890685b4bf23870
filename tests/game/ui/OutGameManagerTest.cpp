// The switchboard on the real play scene's screens.
#include "game/ui/OutGameManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "ScreensScene.h"
#include "engine/ui/RichText.h"
#include "game/ui/UIProgress.h"

namespace vorro_test {
namespace {

using App::Core::OutGameManager;
using kStatus = App::Core::OutGameManager::kStatus;

// Each test starts from the loaded scene with all screens hidden and the status None. A fatal
// failure in SetUp makes the framework skip the test body, so the tests use og without checking
// it.
class OutGameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screens.Load());
        og = screens.outGame;
        world.rt.Frame();
        og->AllHide();
    }
    // False covers both a hidden object and one that was not found. A check for false therefore
    // tells something only for a name that another check has seen active.
    static bool Active(const char* name) {
        engine::Entik* e = engine::Entik::Find(name);
        return e && e->activeInHierarchy();
    }

    // The order of these members matters: screens keeps a reference to world, so world must be
    // built first and destroyed last.
    UiTestWorld world;
    ScreensScene screens{world};
    OutGameManager* og = nullptr;
};

TEST_F(OutGameManagerTest, DoesNothingWhenCreatedAndAllHideHidesEveryScreen) {
    ASSERT_NE(og->TitleController(), nullptr);
    ASSERT_NE(og->PlayController(), nullptr);
    ASSERT_NE(og->ClearController(), nullptr);
    ASSERT_NE(og->GameOverController(), nullptr);
    ASSERT_NE(og->OfflineModal(), nullptr);
    EXPECT_EQ(og->CurrentStatus(), kStatus::None);
    EXPECT_FALSE(og->TitleController()->IsShown());
    EXPECT_FALSE(og->PlayController()->IsShown());
    EXPECT_FALSE(og->ClearController()->IsShown());
    EXPECT_FALSE(og->GameOverController()->IsShown());
    EXPECT_FALSE(og->OfflineModal()->IsShown());
}

// Until the game manager calls AllHide, every screen keeps the state the scene gave it (all
// of them shown, so the scene can be edited by eye).
TEST(OutGameManagerCreationTest, TouchesNoScreenWhenCreated) {
    // The world is built by hand because the fixture's SetUp calls AllHide, which would hide the
    // very state checked here.
    UiTestWorld world;
    ScreensScene screens(world);
    ASSERT_TRUE(screens.Load());
    world.rt.Frame();
    OutGameManager* og = screens.outGame;
    EXPECT_EQ(og->CurrentStatus(), kStatus::None);
    EXPECT_TRUE(og->TitleController()->IsShown());
    EXPECT_TRUE(og->PlayController()->IsShown());
    EXPECT_TRUE(og->ClearController()->IsShown());
    EXPECT_TRUE(og->GameOverController()->IsShown());
    EXPECT_TRUE(og->OfflineModal()->IsShown());
}

TEST_F(OutGameManagerTest, OneStageFromTitleToClear) {
    og->SetStageNo(7);
    // The lookup goes through FindAny because the label's screen is still hidden at this point.
    EXPECT_EQ(ScreensScene::FindAny("StageNo")->GetComponent<engine::RichText>()->text(), "7");
    og->Title(false);
    EXPECT_EQ(og->CurrentStatus(), kStatus::Title);
    EXPECT_TRUE(og->TitleController()->IsShown());
    EXPECT_TRUE(Active("HouseAdCorner")) << "the full title shows its title-only objects";
    EXPECT_TRUE(Active("BtnSettings"));

    // A change of screen has two steps. The Will call hides the old screen but leaves the status
    // alone, and the call that follows sets the status and shows the new screen. Between them the
    // status still names the screen that has just gone.
    og->WillPlay();
    EXPECT_FALSE(og->TitleController()->IsShown());
    EXPECT_EQ(og->CurrentStatus(), kStatus::Title);
    // The argument decides whether the skip offer appears with the play screen.
    og->Play(true);
    EXPECT_EQ(og->CurrentStatus(), kStatus::Play);
    EXPECT_TRUE(og->PlayController()->IsShown());
    EXPECT_TRUE(og->PlayController()->IsSkipShown());
    og->TouchStart();
    EXPECT_FALSE(og->PlayController()->IsSkipShown()) << "the first touch takes the skip offer away";

    // The same two steps at the end of a stage: the status stays Play until Clear is called.
    og->WillClear();
    EXPECT_EQ(og->CurrentStatus(), kStatus::Play);
    EXPECT_FALSE(og->PlayController()->IsShown());
    og->Clear();
    EXPECT_EQ(og->CurrentStatus(), kStatus::Clear);
    EXPECT_TRUE(og->ClearController()->IsShown());
}

TEST_F(OutGameManagerTest, ShortTitleHidesTheTitleOnlyObjects) {
    og->Title(true);
    EXPECT_TRUE(og->TitleController()->IsShown());
    EXPECT_FALSE(Active("HouseAdCorner"));
    EXPECT_FALSE(Active("BtnSettings"));
    EXPECT_TRUE(Active("StartLabel")) << "the invitation to draw stays";
    // A full title after a short one must bring the title-only objects back, so the short form may
    // not hide them for good.
    og->Title(false);
    EXPECT_TRUE(Active("BtnSettings"));
}

TEST_F(OutGameManagerTest, TitleClearAndGameOverTakeThePlayScreenAwayThemselves) {
    // Each row pairs a call with the status it must leave behind. None of the rows goes through a
    // Will call first, so the play screen has to be hidden by the call itself.
    struct Case {
        const char* name;
        std::function<void(OutGameManager&)> call;
        kStatus status;
    };
    for (const Case& c : {Case{"Title", [](OutGameManager& o) { o.Title(true); }, kStatus::Title},
                          Case{"Clear", [](OutGameManager& o) { o.Clear(); }, kStatus::Clear},
                          Case{"GameOver", [](OutGameManager& o) { o.GameOver(); }, kStatus::GameOver}}) {
        SCOPED_TRACE(c.name);
        // Takes away the screen that the previous row left shown, so that each row starts alike.
        og->AllHide();
        og->Play(false);
        ASSERT_TRUE(og->PlayController()->IsShown());
        c.call(*og);
        EXPECT_EQ(og->CurrentStatus(), c.status);
        EXPECT_FALSE(og->PlayController()->IsShown());
    }
}

TEST_F(OutGameManagerTest, TouchStartOutsidePlayChangesNothing) {
    og->Play(true);
    og->GameOver();
    // GameOver has hidden the play screen, yet the skip offer still counts as shown. IsSkipShown
    // reports the offer's own state, which lets the loop see whether TouchStart cleared it.
    ASSERT_TRUE(og->PlayController()->IsSkipShown());
    // The first round uses the status GameOver already set; the other two move on to Title and
    // Clear. In each of them TouchStart must leave the skip offer alone, as it acts only during
    // Play.
    for (kStatus status : {kStatus::GameOver, kStatus::Title, kStatus::Clear}) {
        if (status == kStatus::Title) og->Title(false);
        if (status == kStatus::Clear) og->Clear();
        ASSERT_EQ(og->CurrentStatus(), status);
        og->TouchStart();
        EXPECT_TRUE(og->PlayController()->IsSkipShown()) << ToString(status);
    }
}

TEST_F(OutGameManagerTest, PlayWithoutSkipHidesTheSkipShownForThePreviousStage) {
    og->Play(true);
    ASSERT_TRUE(og->PlayController()->IsSkipShown());
    // No touch came in between, so the offer is still on from the first call and Play(false) has
    // to turn it off itself.
    og->Play(false);
    EXPECT_FALSE(og->PlayController()->IsSkipShown());
}

TEST_F(OutGameManagerTest, WillGameOverKeepsPlayAndGameOverChangesIt) {
    og->Play(false);
    og->WillGameOver();
    EXPECT_EQ(og->CurrentStatus(), kStatus::Play);
    EXPECT_FALSE(og->PlayController()->IsShown());
    // Shows the play screen again, so that the checks below prove GameOver hides it without help
    // from WillGameOver.
    og->Play(false);
    og->GameOver();
    EXPECT_EQ(og->CurrentStatus(), kStatus::GameOver);
    EXPECT_FALSE(og->PlayController()->IsShown());
    EXPECT_TRUE(og->GameOverController()->IsShown());
}

// Title removes the play screen but not the clear or game over screens, so whoever calls it must
// not count on it to close a result.
TEST_F(OutGameManagerTest, TitleLeavesResultScreensToHideThemselves) {
    og->Clear();
    og->Title(false);
    EXPECT_TRUE(og->ClearController()->IsShown());
    og->GameOver();
    og->Title(false);
    EXPECT_TRUE(og->GameOverController()->IsShown());
}

TEST_F(OutGameManagerTest, SkipHidesThePlayScreenAndOfflineShowsTheNotice) {
    og->Play(false);
    og->Skip();
    EXPECT_FALSE(og->PlayController()->IsShown());
    // Skip leaves the status at Play. The next call that sets a status, such as Title or Play, has
    // to move it on.
    EXPECT_EQ(og->CurrentStatus(), kStatus::Play);
    og->Offline();
    EXPECT_TRUE(og->OfflineModal()->IsShown());
}

TEST_F(OutGameManagerTest, ChangeProgressSetsTheBarTargetAndSetStageNoResetsIt) {
    // The argument true includes inactive objects, which is needed because AllHide has hidden the
    // screen that holds the bar.
    auto* bar = engine::Entik::FindObjectOfType<App::Core::UIProgress>(true);
    ASSERT_NE(bar, nullptr);
    og->ChangeProgress(0.6f);
    EXPECT_FLOAT_EQ(bar->targetProgress(), 0.6f);
    // A new stage number drops the old target from 0.6 to 0, so the bar does not carry over to the
    // next stage.
    og->SetStageNo(3);
    EXPECT_FLOAT_EQ(bar->targetProgress(), 0.0f);
}

// No stage of this game measures its progress, so no empty bar may stand under the stage number;
// a stage that does publish progress gets its bar, for that stage only.
TEST_F(OutGameManagerTest, TheBarShowsOnlyOnceTheStagePublishesProgress) {
    auto* play = og->PlayController();
    og->SetStageNo(3);
    og->Play(false);
    EXPECT_TRUE(play->IsShown());
    EXPECT_FALSE(play->IsProgressShown()) << "nothing published";
    EXPECT_FALSE(Active("Bar"));
    // A value of 0 does not count as published progress, so it must not bring up the bar; 0.25
    // below does.
    og->ChangeProgress(0.0f);  // what every stage's controller starts with
    EXPECT_FALSE(play->IsProgressShown());
    og->ChangeProgress(0.25f);
    EXPECT_TRUE(play->IsProgressShown());
    EXPECT_TRUE(Active("Bar"));
    // The play screen is not shown again here: the change of stage number alone takes the bar
    // away.
    og->SetStageNo(4);
    EXPECT_FALSE(play->IsProgressShown()) << "the next stage has published nothing yet";
}

TEST_F(OutGameManagerTest, OfflineOkHidesTheNoticeThenCallsTheHandler) {
    auto* modal = og->OfflineModal();
    og->Offline();
    modal->OnClickOk();  // nobody attached: only hides
    EXPECT_FALSE(modal->IsShown());

    // Starts as true so that the last check passes only if the handler ran and found the notice
    // already hidden. The handler may therefore open another screen without the notice covering
    // it.
    bool shownWhenCalled = true;
    int calls = 0;
    modal->DelegateOnClose += [&] {
        ++calls;
        shownWhenCalled = modal->IsShown();
    };
    // The notice must be open before the tap, because Tap returns false for a button that is not
    // active in the hierarchy.
    og->Offline();
    world.rt.Frame();
    ASSERT_TRUE(screens.Tap("BtnOk"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shownWhenCalled);
}

}  // namespace
}  // namespace vorro_test
