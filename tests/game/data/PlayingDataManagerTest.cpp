/*
 * Checks the play state that one process-wide PlayingDataManager holds: stage number, retry count,
 * background, coin redraw requests and a few switches. The fixture puts back only retries, stage
 * and background, so a case that flips another switch has to restore it itself. Cases that depend
 * on remote settings or on the build type also create a world, whose runtime the manager then
 * reads through.
 */
#include "game/data/PlayingDataManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/data/StageData.h"
#include "tests/game/data/RemoteSettingsWorld.h"

namespace App::Core {
namespace {

using Status = PlayingDataManager::kCoinDrawStatus;

// The playing data lives for the whole process, so each case starts by putting back what it
// relies on.
class PlayingDataManagerTest : public ::testing::Test {
protected:
    // CancelRetry and SetStage give a retry count of 0 on stage 1. The background has no setter in
    // use here, so it is stepped round its cycle until Wood comes up.
    PlayingDataManagerTest() {
        data()->CancelRetry();
        data()->SetStage(1);
        while (data()->Location() != Define::kLocation::Wood) data()->ChangeLocation();
    }
    static PlayingDataManager* data() { return PlayingDataManager::I(); }
};

// The constructor makes no direct call to reset the logo and continue flags, so a new case that
// changes them would have to put them back for this one to hold.
TEST_F(PlayingDataManagerTest, IsOnePlainSingletonWithTheInitialValues) {
    EXPECT_EQ(PlayingDataManager::I(), PlayingDataManager::I());
    EXPECT_TRUE(data()->NeedShowLogo());
    EXPECT_TRUE(data()->CanUseContinue());
    EXPECT_EQ(data()->CoinDrawStatus().value(), Status::None);
}

TEST_F(PlayingDataManagerTest, RetryCycleCountsConsecutiveFailuresOfOneStage) {
    data()->SetStage(5);
    for (int i = 1; i <= 3; ++i) {
        data()->Retry();
        EXPECT_TRUE(data()->IsRetry());
        EXPECT_EQ(data()->RetryCount(), i);
    }
    // Retrying never moves the stage; only the count grows.
    EXPECT_EQ(data()->StageNo(), 5);
    data()->NextStage();
    EXPECT_FALSE(data()->IsRetry());
    EXPECT_EQ(data()->RetryCount(), 0);
    EXPECT_EQ(data()->StageNo(), 6);

    // CancelRetry drops the count but stays on stage 6, unlike NextStage above.
    data()->Retry();
    data()->CancelRetry();
    EXPECT_FALSE(data()->IsRetry());
    EXPECT_EQ(data()->RetryCount(), 0);
    EXPECT_EQ(data()->StageNo(), 6);

    data()->Retry();
    data()->PrevStage();
    EXPECT_EQ(data()->StageNo(), 5);
    EXPECT_EQ(data()->RetryCount(), 0);
    // Stepping back stops at stage 1, even when the start is already below it: 1, 0 and -3 all end
    // at 1.
    for (int start : {1, 0, -3}) {
        data()->SetStage(start);
        data()->PrevStage();
        EXPECT_EQ(data()->StageNo(), 1) << start;
    }
}

TEST_F(PlayingDataManagerTest, SkipShowsFromTheRemoteThresholdReadEachTime) {
    vorro_test::ManagersWorld world;
    auto* settings = world.LoadRemoteSettings(R"({"show_skip_count": 2})");
    ASSERT_EQ(settings->GetShowSkipCount(), 2);

    // With a threshold of 2, one retry is too few and the second reaches it. NextStage takes the
    // count back to 0 and hides the skip again.
    data()->Retry();
    EXPECT_FALSE(data()->NeedShowSkip());
    data()->Retry();
    EXPECT_TRUE(data()->NeedShowSkip());
    data()->NextStage();
    EXPECT_FALSE(data()->NeedShowSkip());

    // A new value from the service applies at the next read.
    world.server.On("/remote-settings", {200, R"({"show_skip_count": 1})"});
    // The fetch goes straight to the service, without a second Setup. The handler captures a local
    // by reference, so it is removed as soon as the wait is over.
    size_t fetched = 0;
    int id = vorro_platform::RemoteConfigService::Current().FetchCompleted().Add([&](auto&) { ++fetched; });
    vorro_platform::RemoteConfigService::Current().FetchConfigs({}, {});
    ASSERT_TRUE(vorro_test::RunFramesUntil(world.rt(), [&] { return fetched == 1; }));
    vorro_platform::RemoteConfigService::Current().FetchCompleted().Remove(id);
    // The count goes from 0 to 1, which is enough only under the new threshold of 1.
    data()->Retry();
    EXPECT_TRUE(data()->NeedShowSkip());
}

TEST_F(PlayingDataManagerTest, DefaultThresholdNeedsNineHundredNinetyNineRetries) {
    vorro_test::ManagersWorld world;
    world.LoadRemoteSettings("{}");
    // The default threshold is 999, so 998 retries fall one short.
    for (int i = 0; i < 998; ++i) data()->Retry();
    EXPECT_FALSE(data()->NeedShowSkip());
    data()->Retry();
    EXPECT_TRUE(data()->NeedShowSkip());
}

TEST_F(PlayingDataManagerTest, ChangeLocationCyclesThroughEveryBackground) {
    using L = Define::kLocation;
    // Starting from Wood, six steps pass through all the backgrounds and end on Wood; the seventh
    // shows the wrap to Paper.
    std::vector<L> seen;
    for (int i = 0; i < 7; ++i) {
        data()->ChangeLocation();
        seen.push_back(data()->Location());
    }
    EXPECT_EQ(seen, (std::vector<L>{L::Paper, L::WallPaper, L::Plaid, L::Cork, L::Dot, L::Wood, L::Paper}));
}

TEST_F(PlayingDataManagerTest, RedrawCoinTextNotifiesTheRequestAndThenNone) {
    std::vector<Status> heard;
    auto subscription = data()->CoinDrawStatus().Subscribe([&](Status s) { heard.push_back(s); });
    // Subscribing delivers the current value at once, so that first None is checked and cleared
    // before the requests are counted.
    EXPECT_EQ(heard, std::vector<Status>{Status::None});
    heard.clear();

    data()->RedrawCoinText(true);
    data()->RedrawCoinText(true);
    data()->RedrawCoinText(false);
    // Each request is followed by None, which is why two equal requests in a row are both heard.
    EXPECT_EQ(heard, (std::vector<Status>{Status::UpdateWithAnimation, Status::None, Status::UpdateWithAnimation,
                                          Status::None, Status::UpdateNoAnimation, Status::None}));
    EXPECT_EQ(data()->CoinDrawStatus().value(), Status::None);
}

TEST_F(PlayingDataManagerTest, SwitchesNotifyOnlyOnChange) {
    // Both switches may hold values from an earlier case, so they are brought to false before
    // anyone listens.
    data()->SetNeedBtnResetAppear(false);
    if (data()->GetNeedBallZoom()) data()->ToggleNeedBallZoom();
    std::vector<bool> reset, zoom;
    auto a = data()->NeedBtnResetAppear().Subscribe([&](bool v) { reset.push_back(v); });
    auto b = data()->NeedBallZoom().Subscribe([&](bool v) { zoom.push_back(v); });
    // Drops the values that were delivered on subscribing, leaving only real changes to count.
    reset.clear();
    zoom.clear();

    data()->SetNeedBtnResetAppear(false);
    EXPECT_TRUE(reset.empty());
    data()->SetNeedBtnResetAppear(true);
    data()->SetNeedBtnResetAppear(true);
    EXPECT_EQ(reset, std::vector<bool>{true});
    EXPECT_TRUE(data()->GetNeedBtnResetAppear());
    data()->SetNeedBtnResetAppear(false);

    data()->ToggleNeedBallZoom();
    data()->ToggleNeedBallZoom();
    EXPECT_EQ(zoom, (std::vector<bool>{true, false}));

    // The starting value is unknown here, so the check is relative, and a second toggle restores
    // it for later cases.
    bool finger = data()->NeedShowFinger();
    data()->ToggleNeedShowFinger();
    EXPECT_EQ(data()->NeedShowFinger(), !finger);
    data()->ToggleNeedShowFinger();
    bool withClear = data()->WithClear();
    data()->ToggleClearMode();
    EXPECT_EQ(data()->WithClear(), !withClear);
    data()->ToggleClearMode();
}

TEST_F(PlayingDataManagerTest, StageBackgroundComesFromTheDebugSwitchInDevelopmentBuilds) {
    vorro_test::DataWorld world;
    StageData stage("VorroStage", 4, Define::kLocation::Cork);
    // One step from the fixture's Wood gives Paper, which differs from the stage's own Cork, so
    // the two sources can be told apart.
    data()->ChangeLocation();  // Paper
    engine::Application::set_isDevelopmentBuild(false);
    EXPECT_EQ(stage.GetLocationType(), Define::kLocation::Cork);
    engine::Application::set_isDevelopmentBuild(true);
    EXPECT_EQ(stage.GetLocationType(), Define::kLocation::Paper);
}

}  // namespace
}  // namespace App::Core
