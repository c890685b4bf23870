// The hint and the stage map in the whole game: a hint paid by a rewarded ad shows the ghost and
// changes nothing of the stage or the saved data; an ad that does not pay shows none and says so;
// the hint button beats after the second miss; a cleared stage replayed from the map pays as a
// clear and then play goes on with the first stage not yet cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "FlowWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/storage/PlayerPrefsModule.h"
#include "game/stage/Line.h"
#include "game/ui/UIPlayController.h"
#include "game/ui/UIStageMapController.h"

namespace {

using namespace vorro_test;
using App::Core::UserDataHelper;
using vorro_platform::AdMediationSdk;

// Taps the waiting stage and runs frames until its status is Playing. A failed ASSERT here returns
// from this helper only, so the calling test still goes on to its next line.
void StartPlay(FlowWorld& world) {
    world.TapStage();
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing; }));
}

// Serves as a RunUntil condition. The hint tests wait on it before play starts, so that the tap on
// the hint button meets an ad that is already loaded.
bool RewardedReady() { return AdMediationSdk::Current().IsRewardedAdReady("test-rewarded-android"); }

engine::Entik* HintButton() { return engine::Entik::Find("BtnHint"); }

// Presses the button through a tap at its centre on the screen, not through a call to the
// controller. A missing or inactive button fails here, before its RectTransform is read.
void TapHint(FlowWorld& world) {
    engine::Entik* button = HintButton();
    ASSERT_TRUE(button && button->activeInHierarchy());
    world.Tap(FlowWorld::CenterOf(button->GetComponent<engine::RectTransform>()));
}

// What a hint must leave alone: every body of the stage, the stage's status, the saved data.
struct Snapshot {
    // Compared index by index, so both snapshots must list the bodies in the same order. The test
    // checks the sizes first, which keeps the index in range.
    std::vector<std::pair<engine::Vector2, engine::Vector2>> bodies;  // position, velocity
    size_t lines = 0;
    kInGameStatus status = kInGameStatus::None;
    std::string prefs;

    static Snapshot Take(FlowWorld& world) {
        Snapshot s;
        for (auto* body : engine::Entik::FindObjectsOfType<engine::Rigidbody2D>())
            s.bodies.push_back({body->position(), body->velocity()});
        s.lines = engine::Entik::FindObjectsOfType<App::Vorro::Line>().size();
        s.status = world.Status();
        // The store's file and its write-ahead log, where a commit lands first.
        for (const char* suffix : {"", "-wal", "-journal"}) {
            // A file that does not exist gives a stream that reads as empty, so it adds its label
            // and no bytes.
            std::ifstream in(world.data.path() / (std::string(engine::PlayerPrefsModule::kFileName) + suffix),
                             std::ios::binary);
            // The label goes before the bytes, so data that moves from one file to another also
            // shows as a change. With "A" in the store and "B" in the write-ahead log the text is
            // ":A-wal:B-journal:".
            s.prefs += std::string(suffix) + ":";
            s.prefs.append(std::istreambuf_iterator<char>(in), {});
        }
        return s;
    }
};

// Compares one snapshot from before the tap with one from after the ghost has ended. Positions and
// velocities must be exactly equal, although the ad and the ghost run for many frames in between.
TEST(Hint, ARewardedHintShowsTheGhostAndChangesNoBodyNoStatusNoSavedValue) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.RunUntil(RewardedReady));
    StartPlay(world);
    auto* play = world.OutGame()->PlayController();
    ASSERT_TRUE(play->IsHintButtonShown());
    auto* ghost = play->HintGhost();
    const Snapshot before = Snapshot::Take(world);
    ASSERT_FALSE(before.bodies.empty());
    ASSERT_FALSE(before.prefs.empty());

    TapHint(world);
    auto& sdk = AdMediationSdk::Current();
    ASSERT_TRUE(sdk.isFullscreenShowing()) << "the hint is offered through a rewarded ad";
    EXPECT_FALSE(ghost->IsPlaying()) << "nothing before the ad has paid";
    // The ad is closed only once the reward has been given. Closing it sooner is the unpaid case
    // that HintWithoutReward covers.
    ASSERT_TRUE(world.RunUntil([&] { return ZoLib::AdManager::I()->isRewarded(); }));
    ASSERT_TRUE(sdk.CloseShownAd());
    ASSERT_TRUE(world.RunUntil([&] { return ghost->IsPlaying(); }, 5.0));
    auto hints = world.Events("watch_hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["level_index"], 1);
    EXPECT_EQ(hints[0]["game_mode"], "VorroStage");
    // Lets the ghost run for a while so that it has points to show; they are read while it is
    // drawing, before the wait for its end.
    world.RunSeconds(1.0f);
    EXPECT_FALSE(ghost->DrawnPoints().empty());
    ASSERT_TRUE(world.RunUntil([&] { return !ghost->IsPlaying(); }, 20.0));

    const Snapshot after = Snapshot::Take(world);
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.lines, before.lines) << "the hint drew no line";
    ASSERT_EQ(after.bodies.size(), before.bodies.size());
    for (size_t i = 0; i < before.bodies.size(); ++i) {
        EXPECT_EQ(after.bodies[i].first, before.bodies[i].first) << "body " << i;
        EXPECT_EQ(after.bodies[i].second, before.bodies[i].second) << "body " << i;
    }
    // With EXPECT_TRUE a mismatch prints the message alone, where EXPECT_EQ would also print the
    // raw bytes of the store.
    EXPECT_TRUE(after.prefs == before.prefs) << "the saved data file is unchanged";
    EXPECT_FALSE(play->IsHintNoticeShown());
}

// One way for an ad to end without paying. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct FailedAd {
    const char* name;
    bool failDisplay;
};

class HintWithoutReward : public ::testing::TestWithParam<FailedAd> {};

TEST_P(HintWithoutReward, ShowsNoGhostAndSaysSoBriefly) {
    FlowWorld world;
    AdMediationSdk::Behaviour behaviour;
    // The load delays are zero so that the test does not wait for ads. The rewarded ad lasts 60
    // seconds and is closed after half a second, far short of its reward.
    behaviour.loadDelaySeconds = 0;
    behaviour.bannerLoadDelaySeconds = 0;
    behaviour.interstitialSeconds = 0;
    behaviour.rewardedSeconds = 60;  // the player closes it long before it would pay
    behaviour.failDisplay = GetParam().failDisplay;
    world.adsBehaviour = behaviour;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(world.RunUntil(RewardedReady));
    StartPlay(world);
    auto* play = world.OutGame()->PlayController();
    TapHint(world);
    auto& sdk = AdMediationSdk::Current();
    // An ad that failed to display leaves nothing to close, so that case goes straight on to the
    // wait for the notice.
    if (sdk.isFullscreenShowing()) {
        world.RunSeconds(0.5f);
        ASSERT_TRUE(sdk.CloseShownAd());
    }
    ASSERT_TRUE(world.RunUntil([&] { return play->IsHintNoticeShown(); }, 5.0));
    // Looks at the ghost after every one of 30 frames, so one that starts late or shows only for a
    // moment is caught too.
    for (int i = 0; i < 30; ++i) {
        world.rt().Frame();
        EXPECT_FALSE(play->HintGhost()->IsPlaying());
    }
    EXPECT_TRUE(world.Events("watch_hint").empty());
    world.RunSeconds(App::Core::UIPlayController::_HintNoticeSeconds + 0.2f);
    EXPECT_FALSE(play->IsHintNoticeShown()) << "said briefly";
    EXPECT_EQ(world.Status(), kInGameStatus::Playing);
}

// The last argument turns each row into a readable name, such as
// Ads/HintWithoutReward.ShowsNoGhostAndSaysSoBriefly/ClosedEarly.
INSTANTIATE_TEST_SUITE_P(Ads, HintWithoutReward,
                         ::testing::Values(FailedAd{"ClosedEarly", false}, FailedAd{"DisplayFails", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hint, TheButtonBeatsOnceAfterTheSecondMissInARow) {
    FlowWorld world;
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(1));
    StartPlay(world);
    std::vector<float> peaks;
    for (int miss = 1; miss <= 3; ++miss) {
        world.Manager()->GameOver_Debug();
        // The count alone is not enough: the stage must be playable again and the play screen
        // shown before the button is measured.
        ASSERT_TRUE(world.RunUntil([&] {
            return FlowWorld::Playing().RetryCount() == miss && world.Status() == kInGameStatus::Playing &&
                   world.OutGame()->PlayController()->IsShown();
        }));
        float peak = 0;
        // Keeps the largest scale seen in 40 frames. A button that never beats stays at exactly 1,
        // which is what the checks for the first and third miss rely on.
        for (int f = 0; f < 40; ++f) {
            world.rt().Frame();
            peak = std::max(peak, HintButton()->transform()->localScale().x);
        }
        peaks.push_back(peak);
    }
    EXPECT_FLOAT_EQ(peaks[0], 1.0f) << "after the first miss";
    EXPECT_GT(peaks[1], 1.15f) << "after the second";
    EXPECT_FLOAT_EQ(peaks[2], 1.0f) << "once";
}

TEST(StageMap, AClearedStageReplayedFromTheMapPaysThenPlayGoesOnWithTheFirstUncleared) {
    FlowWorld world;
    // Written before the launch, so the game starts at stage 4, the first one not cleared.
    world.PrepareSavedData([] {
        for (int n : {1, 2, 3}) UserDataHelper::SetIsClear(n);
    });
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(4));
    auto* map = world.OutGame()->StageMapController();
    ASSERT_NE(map, nullptr);
    engine::Entik* mapButton = engine::Entik::Find("BtnMap");
    ASSERT_TRUE(mapButton && mapButton->activeInHierarchy());
    world.Tap(FlowWorld::CenterOf(mapButton->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(map->IsShown());
    EXPECT_FALSE(world.OutGame()->TitleController()->IsShown());

    // Back and in again: the title comes back, the stage waits as it did.
    world.Tap(FlowWorld::CenterOf(engine::Entik::Find("BtnMapBack")->GetComponent<engine::RectTransform>()));
    EXPECT_FALSE(map->IsShown());
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShown());
    EXPECT_TRUE(world.Manager()->WillPlayPending());
    world.Tap(FlowWorld::CenterOf(mapButton->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(map->IsShown());

    // A touch on the map never starts the stage under it; a locked tile only says so.
    auto tileCentre = [&](int n) {
        for (const auto& t : map->Tiles())
            if (t.stageNo == n) return FlowWorld::CenterOf(t.entik->GetComponent<engine::RectTransform>());
        // ASSERT cannot be used in a lambda that returns a value, so a missing tile is recorded as
        // a failure and the point (0, 0) is returned.
        ADD_FAILURE() << "no tile " << n;
        return engine::Vector2{};
    };
    // Stages 1 to 3 are cleared and 4 is next, so 6 is still locked.
    world.Tap(tileCentre(6));
    EXPECT_TRUE(map->IsLockedNoticeShown());
    EXPECT_TRUE(map->IsShown());
    EXPECT_EQ(FlowWorld::Playing().StageNo(), 4);
    EXPECT_TRUE(world.Manager()->WillPlayPending()) << "play did not start";

    world.Tap(tileCentre(2));
    EXPECT_FALSE(map->IsShown());
    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_TRUE(world.Manager()->IsReplaying());
    EXPECT_TRUE(world.OutGame()->TitleController()->IsShown());
    // Read after stage 2 has loaded and before it is solved, so the difference checked later is
    // the pay for this clear.
    const int coins = UserDataHelper::GetHasCoin();
    // The solution is looked up by the stage data's StageFrameNo, not by the stage number 2.
    world.DrawSolution(world.Manager()->CurrentStageData().StageFrameNo);
    // The condition also dismisses overlays each time it is evaluated, so that none of them holds
    // up the way to the next stage. It waits for stage 4, not 3, because 3 is already cleared.
    ASSERT_TRUE(world.RunUntil([&] {
        FlowWorld::DismissOverlays();
        return world.StageReady(4);
    }, 60.0));
    EXPECT_EQ(UserDataHelper::GetHasCoin(), coins + 10) << "a replay pays as a clear";
    EXPECT_EQ(world.Events("game_end").size(), 1u);
    EXPECT_FALSE(world.Manager()->IsReplaying());
    EXPECT_FALSE(UserDataHelper::IsClear(4));
}

}  // namespace
