// The game as a player gets it, in the test process: the consent dialog, the title, the
// recorded solutions of the first stages drawn in turn, a miss and its replay, and a second
// launch on the same data folder.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/ui/Button.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "platform/review/InAppReviewService.h"

namespace {

using namespace vorro_test;
using App::Core::OutGameManager;
using App::Core::UserDataHelper;
using vorro_platform::AdMediationSdk;

bool WaitForClearScreen(FlowWorld& world) {
    return world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.OutGame() && world.OutGame()->CurrentStatus() == OutGameManager::kStatus::Clear;
    });
}

TEST(EndToEnd, ConsentTitleThreeSolvedStagesAMissAndARelaunchThatKeepsTheCoins) {
    FlowWorld world;
    world.server.On("/apps/tracking/",
                    {200, R"({"country_code":"DE","message":"%D_NAME% and its partners use an identifier of this device."})"});
    world.Launch();

    // Consent: the dialog asks; the player agrees.
    engine::Button* agree = nullptr;
    ASSERT_TRUE(world.RunUntil([&] {
        for (auto* button : engine::Entik::FindObjectsOfType<engine::Button>())
            if (button->name() == "AgreeButton" && button->isActiveAndEnabled()) agree = button;
        return agree != nullptr;
    }));
    world.rt().RunFrames(30);  // the dialog has popped in
    world.Tap(FlowWorld::CenterOf(agree));
    ASSERT_TRUE(world.RunUntil([&] { return world.loaded.back() == "Root"; }));
    EXPECT_TRUE(Qv::PTT::PrivacyTrackingConsentPrefs::TrackingApproved());

    // Title, then the recorded solutions of stages 1 to 3, each started by its first stroke.
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_TRUE(world.RunUntil([&] {
            FlowWorld::DismissOverlays();
            return world.StageReady(stage);
        })) << "stage " << stage;
        EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
        world.DrawSolution(stage);
        ASSERT_TRUE(WaitForClearScreen(world)) << "stage " << stage << " not cleared";
        EXPECT_EQ(UserDataHelper::GetHasCoin(), 10 * stage);
        EXPECT_TRUE(UserDataHelper::IsClear(stage));
    }
    EXPECT_EQ(world.Events("level_complete").size(), 3u);

    // Stage 4: a careless first line lets the balls fall; the stage replays by itself.
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.StageReady(4);
    }));
    const int w = engine::Screen::width(), h = engine::Screen::height();
    long long f = world.Frame() + 1;
    world.script->MouseDown(f, {w * 0.1f, h * 0.1f});
    world.script->MouseMove(f + 1, {w * 0.12f, h * 0.1f});
    world.script->MouseMove(f + 2, {w * 0.14f, h * 0.1f});
    world.script->MouseUp(f + 3, {w * 0.14f, h * 0.1f});
    ASSERT_TRUE(world.RunUntil([&] { return FlowWorld::Playing().IsRetry(); }));
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing && !world.CoverUp(); }));
    EXPECT_EQ(FlowWorld::Playing().StageNo(), 4);
    EXPECT_FALSE(UserDataHelper::IsClear(4));

    // The program stops and starts again on the same data: stage 4, the coins kept, no dialog.
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(4));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 30);
    EXPECT_EQ(world.OutGame()->CurrentStatus(), OutGameManager::kStatus::Title);
    EXPECT_TRUE(world.Events("dl_version").empty());
    for (auto* button : engine::Entik::FindObjectsOfType<engine::Button>()) EXPECT_NE(button->name(), "AgreeButton");
}

}  // namespace
