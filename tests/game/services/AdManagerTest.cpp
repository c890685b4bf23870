/*
 * Drives the ad manager against an ad SDK whose delays and failures a test can script, and checks
 * interstitial pacing, rewards, load retries, the banner and rectangle views, and the exact log
 * lines. The fixture starts the SDK, then adds the manager, and its Setup helper hands over the
 * two pacing counts before the manager requests its ads. From there a test runs frames of fixed
 * length, so the number of frames decides which SDK events have arrived. Results are read from the
 * callbacks, the SDK's own counters, and the captured log and trace lines.
 */
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/data/AppConfigReader.h"
#include "platform/admediation/AdMediationSdk.h"

namespace ZoLib {
namespace {

using Sdk = vorro_platform::AdMediationSdk;
using Kind = Sdk::AdKind;

constexpr const char* kBanner = "unit-banner";
constexpr const char* kInterstitial = "unit-interstitial";
constexpr const char* kRewarded = "unit-rewarded";
constexpr const char* kRectangle = "unit-rectangle";

AppConfig ConfigWith(const char* banner, const char* interstitial, const char* rewarded,
                     const char* rectangle) {
    AppConfig config;
    config.MediationBannerAdUnitId_Android = banner;
    config.MediationInterstitialAdUnitId_Android = interstitial;
    config.MediationRewardedAdUnitId_Android = rewarded;
    config.MediationRectangleAdUnitId_Android = rectangle;
    config.MediationBannerBackgroundColor = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    return config;
}

// A runtime with an initialised SDK whose fullscreen ads load at once and close at once, and an
// AdManager on a scene object; 0.1 s frames.
class AdManagerTest : public ::testing::Test {
protected:
    // The config goes in first so that it is there whenever the manager reads it, and the SDK is
    // initialised and given a frame before the manager is added.
    AdManagerTest() {
        AppConfigReader::Instance().SetConfigForTests(
            ConfigWith(kBanner, kInterstitial, kRewarded, kRectangle));
        rt.SetFixedFrameTime(0.1f);
        rt.Module<engine::TraceLog>().KeepLines(true);
        sdk().set_drawOverlays(false);
        sdk().set_initDelaySeconds(0);
        sdk().InitializeSdk();
        SetBehaviour([](Sdk::Behaviour&) {});
        rt.Frame();
        manager = engine::Entik::Create("AdManager")->AddComponent<AdManager>();
        rt.Frame();
    }
    // The config reader is a singleton that outlives the test, so the test units are replaced by a
    // default config.
    ~AdManagerTest() override { AppConfigReader::Instance().SetConfigForTests(AppConfig{}); }

    Sdk& sdk() { return Sdk::Current(); }
    template <class F>
    void SetBehaviour(F change) {
        // Each call starts from a new Behaviour, so settings from an earlier call don't carry
        // over: asking for failDisplay also puts failLoads back to its default. The change runs
        // last and can override the delays set here.
        Sdk::Behaviour b;
        b.loadDelaySeconds = 0;
        b.bannerLoadDelaySeconds = 0;
        b.interstitialSeconds = 0;
        // One second is ten frames of 0.1 s; tests close the ad before or after that point to miss
        // or earn the reward.
        b.rewardedSeconds = 1.0f;
        change(b);
        sdk().set_behaviour(b);
    }
    void Setup(int start, int interval) {
        manager->set_StartInterstitialCount(start);
        manager->set_IntervalInterstitialCount(interval);
        manager->Setup();
        // Two frames are enough for loads with no delay to come back, so with the default
        // behaviour the ads are ready when this returns.
        rt.RunFrames(2);
    }
    // The player watches the shown interstitial and closes it.
    void WatchInterstitial() {
        // A frame passes first so that the requested ad is on screen when its kind is checked. A
        // failed ASSERT here leaves just this helper, and the calling test carries on.
        rt.Frame();
        ASSERT_EQ(sdk().showingKind(), Kind::Interstitial);
        ASSERT_TRUE(sdk().CloseShownAd());
        rt.RunFrames(2);
    }
    // CanShowInterstitial is not a plain query: a call counts as one occasion, so this moves the
    // manager's count by n.
    std::vector<bool> Occasions(int n) {
        std::vector<bool> answers;
        for (int i = 0; i < n; ++i) answers.push_back(manager->CanShowInterstitial());
        return answers;
    }
    std::vector<std::string> AdLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.starts_with("AdSdkCallbacks ==== ")) out.push_back(line);
        return out;
    }
    // Every kept trace line is parsed, so one that isn't valid JSON throws and fails the test. An
    // object without an event or outcome reads as an empty string there and is skipped.
    std::vector<nlohmann::json> Traces(const std::string& outcome) {
        std::vector<nlohmann::json> out;
        for (const auto& line : rt.Module<engine::TraceLog>().lines()) {
            auto j = nlohmann::json::parse(line);
            if (j.value("event", "") == "ad" && j.value("outcome", "") == outcome) out.push_back(j);
        }
        return out;
    }

    // Declared before the runtime, so it is built first and destroyed last and also covers what
    // the runtime logs while starting and stopping.
    engine::LogCapture log;
    engine::Runtime rt;
    // The manager sits on a scene object; this pointer is not deleted here and must not be used
    // once a test has destroyed that object.
    AdManager* manager = nullptr;
    // Collects what the close and reward callbacks were given: true means an error for an
    // interstitial but a granted reward for a rewarded ad.
    std::vector<bool> results;
};

// The occasions raise the count to 1, 2 and 3, and the third meets the start count of 3. After the
// ad the count starts again from 0 and has to reach the interval count, also 3.
TEST_F(AdManagerTest, StartThreeIntervalThreeWithAdsAlwaysReady) {
    Setup(3, 3);
    ASSERT_TRUE(sdk().IsInterstitialReady(kInterstitial));
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, true}));
    manager->delegateDidCloseInterstitial += [this](bool isError) { results.push_back(isError); };
    manager->ShowInterstitial();
    EXPECT_EQ(manager->callShowInterstitialCount(), 0);  // reset on hand-over
    WatchInterstitial();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(manager->isEvenOnceShowInterstitial());
    ASSERT_TRUE(sdk().IsInterstitialReady(kInterstitial));  // the next one was requested at close
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, true}));
}

class AdManagerStartCountTest : public AdManagerTest, public ::testing::WithParamInterface<int> {};

// The first occasion makes the count 1, which already satisfies a threshold of 0 or 1. The
// interval of 5 would have refused it, so the answer shows which threshold was in force.
TEST_P(AdManagerStartCountTest, AStartCountOfZeroOrOneMayShowAtTheFirstOccasion) {
    Setup(GetParam(), 5);
    EXPECT_TRUE(manager->CanShowInterstitial());
}

INSTANTIATE_TEST_SUITE_P(StartCounts, AdManagerStartCountTest, ::testing::Values(0, 1));

// After the first interstitial the interval count is the threshold, not the start count.
struct Pacing {
    int start;
    int interval;
};

class AdManagerPacingTest : public AdManagerTest, public ::testing::WithParamInterface<Pacing> {
protected:
    // n occasions of which only the last may show.
    static std::vector<bool> LastOf(int n) {
        // Even a threshold of 0 takes one occasion, so the list has at least one entry; back() on
        // an empty vector would be undefined. LastOf(4) is false, false, false, true.
        std::vector<bool> answers(std::max(n, 1), false);
        answers.back() = true;
        return answers;
    }
};

TEST_P(AdManagerPacingTest, TheIntervalCountTakesOverAfterTheFirstInterstitial) {
    const Pacing p = GetParam();
    Setup(p.start, p.interval);
    EXPECT_EQ(Occasions(std::max(p.start, 1)), LastOf(p.start));
    // The second round shows that the interval stays in force: Pacing{4, 2} needs four occasions
    // once, then two after each ad.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->ShowInterstitial();
        WatchInterstitial();
        EXPECT_EQ(Occasions(std::max(p.interval, 1)), LastOf(p.interval));
    }
}

INSTANTIATE_TEST_SUITE_P(StartAndInterval, AdManagerPacingTest,
                         ::testing::Values(Pacing{1, 3}, Pacing{4, 2}, Pacing{2, 1}),
                         [](const ::testing::TestParamInfo<Pacing>& info) {
                             return "Start" + std::to_string(info.param.start) + "Interval" +
                                    std::to_string(info.param.interval);
                         });

TEST_F(AdManagerTest, TheCountIsResetAgainWhenTheInterstitialCloses) {
    Setup(1, 3);
    ASSERT_TRUE(manager->CanShowInterstitial());
    manager->ShowInterstitial();
    rt.Frame();
    ASSERT_TRUE(sdk().isFullscreenShowing());
    // Occasions while the ad is on screen count, and the close clears them.
    EXPECT_EQ(Occasions(2), (std::vector<bool>{false, false}));
    EXPECT_EQ(manager->callShowInterstitialCount(), 2);
    ASSERT_TRUE(sdk().CloseShownAd());
    // Without this reset the count of 2 would stay, and the very next occasion would make 3 and
    // allow an ad straight after the last one.
    EXPECT_EQ(manager->callShowInterstitialCount(), 0);
    rt.RunFrames(2);
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, true}));
}

TEST_F(AdManagerTest, AdsNotReadyWhenShownResolveOrDropAtOnce) {
    SetBehaviour([](Sdk::Behaviour& b) { b.loadDelaySeconds = 5.0f; });
    Setup(1, 1);
    // Setup ran 0.2 s of a 5 s load, so neither fullscreen ad is there yet.
    ASSERT_FALSE(sdk().IsInterstitialReady(kInterstitial));
    manager->delegateDidCloseInterstitial += [this](bool isError) { results.push_back(isError); };
    manager->ShowInterstitial();
    // Checked before a frame runs: the callback comes from within ShowInterstitial, so a caller
    // waiting for the close is released at once.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(manager->delegateDidCloseInterstitial.empty());
    EXPECT_FALSE(manager->isEvenOnceShowInterstitial());

    results.clear();
    EXPECT_FALSE(manager->CanShowRewarded());
    manager->delegateOnReward += [this](bool isReward) { results.push_back(isReward); };
    // The two kinds differ here. An interstitial that isn't ready reports an error, while a
    // rewarded ad drops its handler silently, so a caller that waits on the reward must ask
    // CanShowRewarded first.
    manager->ShowRewarded();
    rt.RunFrames(2);
    EXPECT_TRUE(results.empty());  // dropped without a call
    EXPECT_TRUE(manager->delegateOnReward.empty());
    EXPECT_EQ(sdk().shows(Kind::Interstitial) + sdk().shows(Kind::Rewarded), 0);
}

TEST_F(AdManagerTest, SetupGivesTheBannerItsConfiguredBackground) {
    Setup(1, 1);
    EXPECT_EQ(sdk().viewBackground(kBanner), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

class AdManagerQvDebugTest : public AdManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdManagerQvDebugTest, ThePrivacyDebugSwitchTurnsOnVerboseLoggingAndTheDebuggerAtSetup) {
    const bool on = GetParam();
    log.Clear();
    manager->set_IsQvDebug(on);
    Setup(1, 1);
    EXPECT_EQ(sdk().verboseLogging(), on);
    int debuggerLines = 0;
    for (const auto& line : log.Lines())
        debuggerLines += line.starts_with("AdMediationSdk: debugger:");
    EXPECT_EQ(debuggerLines, on ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, AdManagerQvDebugTest, ::testing::Bool());

TEST_F(AdManagerTest, ThresholdReachedWithNoAdLoadedKeepsCountingUntilOneLoads) {
    SetBehaviour([](Sdk::Behaviour& b) { b.loadDelaySeconds = 5.0f; });
    Setup(2, 2);
    // The threshold of 2 is met from the second occasion on, but a yes also needs a loaded ad. The
    // count isn't held at the threshold; it climbs to 4.
    EXPECT_EQ(Occasions(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(manager->callShowInterstitialCount(), 4);
    // 51 frames are 5.1 s, just past the 5 s load.
    rt.RunFrames(51);
    ASSERT_TRUE(sdk().IsInterstitialReady(kInterstitial));
    EXPECT_TRUE(manager->CanShowInterstitial());
    EXPECT_EQ(manager->callShowInterstitialCount(), 5);
}

TEST_F(AdManagerTest, OccasionsCountBeforeSetupToo) {
    manager->set_StartInterstitialCount(2);
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, false}));  // no unit exists yet
    EXPECT_EQ(manager->callShowInterstitialCount(), 3);
    manager->delegateDidCloseInterstitial += [this](bool isError) { results.push_back(isError); };
    manager->ShowInterstitial();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdManagerTest, AnEmptyUnitIdSwitchesThatKindOff) {
    AppConfigReader::Instance().SetConfigForTests(ConfigWith(kBanner, "", "", ""));
    Setup(1, 1);
    EXPECT_EQ(sdk().loadRequests(Kind::Interstitial), 0);
    EXPECT_EQ(sdk().loadRequests(Kind::Rewarded), 0);
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(manager->callShowInterstitialCount(), 3);  // still counts
    manager->delegateDidCloseInterstitial += [this](bool isError) { results.push_back(isError); };
    manager->ShowInterstitial();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(manager->delegateDidCloseInterstitial.empty());
    EXPECT_EQ(sdk().shows(Kind::Interstitial), 0);

    EXPECT_FALSE(manager->CanShowRewarded());
    manager->delegateOnReward += [this](bool isReward) { results.push_back(isReward); };
    manager->ShowRewarded();
    // The one entry is the interstitial's error from above; a reward callback would have made it
    // two.
    EXPECT_EQ(results.size(), 1u);  // dropped without a call
    EXPECT_TRUE(manager->delegateOnReward.empty());

    // The rectangle is off, the banner works.
    EXPECT_TRUE(sdk().isViewShowing(kBanner));
    // With no rectangle unit this has to leave the banner alone, or the bottom of the screen would
    // end up empty.
    manager->ShowRectangle();
    EXPECT_TRUE(sdk().isViewShowing(kBanner));
    EXPECT_FALSE(sdk().isViewCreated(kRectangle));
}

TEST_F(AdManagerTest, ThreeLoadFailuresRetryAfterTwoFourAndEightSecondsAndASuccessResetsTheDelay) {
    SetBehaviour([](Sdk::Behaviour& b) { b.failLoads = 3; });
    Setup(1, 1);
    // 200 frames are 20 s, enough for waits of 2 + 4 + 8 = 14 s. The four requests are the first
    // one and three retries.
    rt.RunFrames(200);
    ASSERT_TRUE(sdk().IsInterstitialReady(kInterstitial));
    EXPECT_EQ(manager->retryInterstitialAttempt(), 0);
    EXPECT_EQ(sdk().loadRequests(Kind::Interstitial), 4);

    auto failures = Traces("load-failed");
    auto requests = Traces("requested");
    std::vector<double> failedAt, requestedAt, delays;
    for (auto& j : failures)
        if (j["kind"] == "interstitial") failedAt.push_back(j["t"]);
    for (auto& j : requests)
        if (j["kind"] == "interstitial") requestedAt.push_back(j["t"]);
    for (auto& j : Traces("retry-scheduled"))
        if (j["kind"] == "interstitial") delays.push_back(j["delay"]);
    ASSERT_EQ(failedAt.size(), 3u);
    ASSERT_EQ(requestedAt.size(), 4u);
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8}));
    for (int i = 0; i < 3; ++i) {
        // Time moves in frames, so a wait can run over by up to one 0.1 s step; the tolerance is a
        // little more than that.
        double waited = requestedAt[i + 1] - failedAt[i];
        EXPECT_NEAR(waited, std::pow(2.0, i + 1), 0.11) << "retry " << i + 1;
    }
    // The rewarded unit failed its own three times and counts on its own.
    EXPECT_EQ(failures.size(), 6u);
    EXPECT_EQ(manager->retryRewardedAttempt(), 0);
    EXPECT_TRUE(sdk().IsRewardedAdReady(kRewarded));

    // One more failure after the success waits 2 s again.
    SetBehaviour([](Sdk::Behaviour& b) { b.failLoads = 1; });
    manager->ShowInterstitial();
    WatchInterstitial();
    EXPECT_EQ(manager->retryInterstitialAttempt(), 1);
    EXPECT_EQ(Traces("retry-scheduled").back()["delay"], 2.0);
}

TEST_F(AdManagerTest, TheRetryExponentStopsAtItsCapAndNeverOverflows) {
    // A power of two is exact in a float, so plain equality works: n = 3 must give exactly 8.
    for (int n = 1; n <= AdManager::kMaxRetryExponent; ++n)
        EXPECT_EQ(AdManager::RetryDelaySeconds(n), std::ldexp(1.0f, n));
    // 2 to the power 1000 doesn't fit a float, so larger attempts are held at the cap. Negative
    // ones count as 0, which gives 2^0 = 1 s.
    EXPECT_EQ(AdManager::RetryDelaySeconds(1000),
              AdManager::RetryDelaySeconds(AdManager::kMaxRetryExponent));
    EXPECT_EQ(AdManager::RetryDelaySeconds(-3), 1.0f);

    // Forty failures in a row, each wait passing within one (very long) frame.
    SetBehaviour([](Sdk::Behaviour& b) { b.failLoads = -1; });
    rt.time().fixedDeltaTime = 0.0f;  // no fixed steps: each frame covers years of game time
    // The limit on a frame's length has to be above the 2.0e9 s used here, or the frames would be
    // cut short and the long waits wouldn't pass.
    engine::Time::set_maximumDeltaTime(4e9f);
    rt.SetFixedFrameTime(2.0e9f);
    Setup(1, 1);
    rt.RunFrames(100);
    EXPECT_EQ(manager->retryInterstitialAttempt(), AdManager::kMaxRetryExponent);
    auto delays = Traces("retry-scheduled");
    ASSERT_GT(delays.size(), 40u);
    for (auto& j : delays) {
        EXPECT_GE(j["attempt"].get<int>(), 1);
        EXPECT_LE(j["attempt"].get<int>(), AdManager::kMaxRetryExponent);
        EXPECT_GT(j["delay"].get<double>(), 0.0);
        EXPECT_TRUE(std::isfinite(j["delay"].get<double>()));
    }
}

// The reward event just sets a flag; the callback runs at the close and is given that flag. The
// third case follows a rewarded one, so a flag left set would turn its result to true.
TEST_F(AdManagerTest, TheRewardIsDecidedAtClose) {
    Setup(1, 1);
    struct Case {
        const char* name;
        float watched;
        bool expected;
    };
    for (const Case& c :
         {Case{"closed before the reward", 0.5f, false}, Case{"reward then close", 1.2f, true},
          Case{"the next ad starts with the flag clear", 0.3f, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager->CanShowRewarded());
        results.clear();
        manager->delegateOnReward += [this](bool isReward) { results.push_back(isReward); };
        manager->ShowRewarded();
        // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 1.2 s
        // gives 12.5 and so 12 frames, two past the reward at 1 s.
        rt.RunFrames(static_cast<int>(c.watched * 10 + 0.5f));
        EXPECT_EQ(manager->isRewarded(), c.expected);
        ASSERT_TRUE(sdk().CloseShownAd());
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        EXPECT_FALSE(manager->isRewarded());
        EXPECT_TRUE(manager->delegateOnReward.empty());
        // Lets the next rewarded ad load, which the readiness check at the top of the loop relies
        // on.
        rt.RunFrames(2);
    }
}

TEST_F(AdManagerTest, ADisplayFailureResolvesBothKindsAndLoadsTheNextAdAtOnce) {
    SetBehaviour([](Sdk::Behaviour& b) { b.failDisplay = true; });
    Setup(1, 1);
    // Taken after the first loads, so the + 1 below stands for the replacement ad, requested
    // without the back-off used for failed loads.
    int interstitialRequests = sdk().loadRequests(Kind::Interstitial);
    int rewardedRequests = sdk().loadRequests(Kind::Rewarded);
    std::vector<bool> inter, reward;
    manager->delegateDidCloseInterstitial += [&](bool isError) { inter.push_back(isError); };
    manager->ShowInterstitial();
    manager->delegateOnReward += [&](bool isReward) { reward.push_back(isReward); };
    manager->ShowRewarded();
    rt.Frame();
    EXPECT_EQ(inter, std::vector<bool>{true});
    EXPECT_EQ(reward, std::vector<bool>{false});
    EXPECT_TRUE(manager->delegateDidCloseInterstitial.empty());
    EXPECT_TRUE(manager->delegateOnReward.empty());
    EXPECT_EQ(sdk().loadRequests(Kind::Interstitial), interstitialRequests + 1);
    EXPECT_EQ(sdk().loadRequests(Kind::Rewarded), rewardedRequests + 1);
    EXPECT_FALSE(sdk().isFullscreenShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdManagerTest,
       TheDevelopmentBuildShowsNoBannerRectangleOrInterstitialAndGrantsRewardsAtOnce) {
    // Set before Setup, so the banner that Setup normally shows is covered too.
    engine::Application::set_isDevelopmentBuild(true);
    Setup(1, 1);
    EXPECT_FALSE(sdk().isViewShowing(kBanner));
    manager->ShowBanner();
    manager->ShowRectangle();
    EXPECT_FALSE(sdk().isViewShowing(kBanner));
    EXPECT_FALSE(sdk().isViewShowing(kRectangle));

    EXPECT_TRUE(manager->CanShowInterstitial());  // the pacing rule itself is unchanged
    manager->delegateDidCloseInterstitial += [this](bool isError) { results.push_back(isError); };
    manager->ShowInterstitial();
    EXPECT_EQ(results, std::vector<bool>{true});

    results.clear();
    AppConfigReader::Instance().SetConfigForTests(
        ConfigWith(kBanner, kInterstitial, "", kRectangle));
    EXPECT_TRUE(manager->CanShowRewarded());  // even with no rewarded unit
    manager->delegateOnReward += [this](bool isReward) { results.push_back(isReward); };
    manager->ShowRewarded();
    EXPECT_EQ(results, std::vector<bool>{true});
    rt.RunFrames(3);
    EXPECT_EQ(sdk().shows(Kind::Interstitial) + sdk().shows(Kind::Rewarded), 0);
    EXPECT_FALSE(sdk().isFullscreenShowing());
}

TEST_F(AdManagerTest, BannerAndRectangleShareTheBottom) {
    Setup(1, 1);
    EXPECT_TRUE(sdk().isViewShowing(kBanner));
    EXPECT_FALSE(sdk().isViewShowing(kRectangle));
    // The two views take turns at one place: showing the rectangle hides the banner, and hiding it
    // brings the banner back.
    manager->ShowRectangle();
    EXPECT_FALSE(sdk().isViewShowing(kBanner));
    EXPECT_TRUE(sdk().isViewShowing(kRectangle));
    manager->HideRectangle();
    EXPECT_TRUE(sdk().isViewShowing(kBanner));
    EXPECT_FALSE(sdk().isViewShowing(kRectangle));
    manager->HideBanner();
    EXPECT_FALSE(sdk().isViewShowing(kBanner));
}

TEST_F(AdManagerTest, SetupTwiceChangesNothing) {
    Setup(1, 1);
    int views = sdk().viewCreations();
    int requests = sdk().loadRequests(Kind::Interstitial);
    manager->Setup();
    rt.RunFrames(2);
    EXPECT_EQ(views, 2);
    EXPECT_EQ(sdk().viewCreations(), views);
    EXPECT_EQ(sdk().loadRequests(Kind::Interstitial), requests);
    // One handler per event: one log line per ad event.
    log.Clear();
    manager->ShowInterstitial();
    WatchInterstitial();
    EXPECT_EQ(AdLines(),
              (std::vector<std::string>{"AdSdkCallbacks ==== InterstitialAdShowSucceededEvent ",
                                        "AdSdkCallbacks ==== InterstitialAdClosedEvent ",
                                        "AdSdkCallbacks ==== InterstitialAdReadyEvent "}));
}

TEST_F(AdManagerTest, EveryHandlerWritesItsLineExactly) {
    SetBehaviour([](Sdk::Behaviour& b) {
        b.failLoads = 1;
        b.loadError = Sdk::ErrorCode::NoFill;
    });
    Setup(1, 1);
    // 2.5 s is past the first 2 s retry, so the interstitial and rewarded ads that failed once
    // have loaded by now.
    rt.RunFrames(25);
    sdk().ClickView(kBanner);
    manager->ShowRectangle();
    sdk().ClickView(kRectangle);
    manager->HideRectangle();
    manager->ShowInterstitial();
    rt.Frame();
    sdk().ClickShownAd();
    sdk().CloseShownAd();
    rt.Frame();
    manager->ShowRewarded();
    rt.Frame();
    sdk().ClickShownAd();
    rt.RunFrames(11);
    sdk().CloseShownAd();
    rt.Frame();
    SetBehaviour([](Sdk::Behaviour& b) { b.failDisplay = true; });
    manager->ShowInterstitial();
    manager->ShowRewarded();
    rt.Frame();
    // Order and spelling both count, including the space that ends some of the lines. The
    // dismissals of the two clicked views come after both clicks rather than each after its own.
    std::vector<std::string> expected = {
        "AdSdkCallbacks ==== BannerAdLoadedEvent",
        "AdSdkCallbacks ==== InterstitialAdLoadFailedEvent NoFill",
        "AdSdkCallbacks ==== RewardedVideoAdLoadFailedEvent NoFill",
        "AdSdkCallbacks ==== RectangleAdLoadedEvent",
        "AdSdkCallbacks ==== InterstitialAdReadyEvent ",
        "AdSdkCallbacks ==== RewardedAdLoadedEvent",
        "AdSdkCallbacks ==== BannerAdClickedEvent",
        "AdSdkCallbacks ==== BannerAdScreenPresentedEvent",
        "AdSdkCallbacks ==== RectangleAdClickedEvent",
        "AdSdkCallbacks ==== RectangleAdScreenPresentedEvent",
        "AdSdkCallbacks ==== BannerAdScreenDismissedEvent",
        "AdSdkCallbacks ==== RectangleAdScreenDismissedEvent",
        "AdSdkCallbacks ==== InterstitialAdShowSucceededEvent ",
        "AdSdkCallbacks ==== InterstitialAdClickedEvent ",
        "AdSdkCallbacks ==== InterstitialAdClosedEvent ",
        "AdSdkCallbacks ==== InterstitialAdReadyEvent ",
        "AdSdkCallbacks ==== RewardedAdOpenedEvent",
        "AdSdkCallbacks ==== RewardedAdClickedEvent",
        "AdSdkCallbacks ==== RewardedAdRewardedEvent",
        "AdSdkCallbacks ==== RewardedAdClosedEvent",
        "AdSdkCallbacks ==== RewardedAdLoadedEvent",
        "AdSdkCallbacks ==== InterstitialAdShowFailedEvent AdDisplayFailed",
        "AdSdkCallbacks ==== RewardedAdShowFailedEvent AdDisplayFailed",
        // the next ads, requested at once and ready in the same frame
        "AdSdkCallbacks ==== InterstitialAdReadyEvent ",
        "AdSdkCallbacks ==== RewardedAdLoadedEvent",
    };
    EXPECT_EQ(AdLines(), expected);
}

TEST_F(AdManagerTest, BannerAndRectangleLoadFailuresAreLoggedAndNotRetried) {
    SetBehaviour([](Sdk::Behaviour& b) {
        b.failViews = true;
        b.loadError = Sdk::ErrorCode::NetworkError;
    });
    Setup(1, 1);
    // 10 s would leave room for retries after 2 and 4 s, so a count of one load per view means
    // none was made.
    rt.RunFrames(100);
    EXPECT_EQ(AdLines(), (std::vector<std::string>{
                             "AdSdkCallbacks ==== BannerAdLoadFailedEvent NetworkError",
                             "AdSdkCallbacks ==== InterstitialAdReadyEvent ",
                             "AdSdkCallbacks ==== RewardedAdLoadedEvent",
                             "AdSdkCallbacks ==== RectangleAdLoadFailedEvent NetworkError"}));
    EXPECT_EQ(sdk().loadRequests(Kind::Banner), 1);
    EXPECT_EQ(sdk().loadRequests(Kind::Rectangle), 1);
    EXPECT_TRUE(sdk().isViewShowing(kBanner));  // the strip keeps its place, empty
}

TEST_F(AdManagerTest, AnAdEventAfterTheManagersSceneHasGoneReachesNobody) {
    Setup(1, 1);
    manager->delegateOnReward += [this](bool isReward) { results.push_back(isReward); };
    manager->ShowRewarded();
    rt.Frame();
    // From here on the manager pointer must not be used; the checks go through the SDK and
    // AdManager::I().
    engine::Object::Destroy(manager->entik());
    rt.RunFrames(12);  // the reward event arrives with the manager gone
    // Drops the lines from before the manager went, the ad's opening among them, so what is left
    // can come only from the close or later.
    log.Clear();
    EXPECT_TRUE(sdk().CloseShownAd());
    rt.RunFrames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(AdLines().empty());
    EXPECT_EQ(AdManager::I(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // the game resumes all the same
}

}  // namespace
}  // namespace ZoLib
