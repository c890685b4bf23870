/*
 * Drives the ad SDK through loads, shows, clicks and closes on a simulated clock and compares the
 * events it raises, in order, with the expected list. The fixture initialises the SDK and
 * subscribes to four ad kinds, turning each event into a short string in one shared vector. Tests
 * set a Behaviour first, because it decides delays and failures, then request an ad, run frames
 * until it is due and show it. Loads and displays are reported from a frame, while clicks and
 * closes can report inside the call, so where a test runs a frame or clears the vector matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "platform/admediation/AdMediationSdk.h"

namespace vorro_platform {
namespace {

using Kind = AdMediationSdk::AdKind;
using Code = AdMediationSdk::ErrorCode;

// Records every event of every kind as "kind:event[:detail]".
class AdMediationSdkAdsTest : public ::testing::Test {
protected:
    // Initialisation is finished here, with no delay and one frame, so test bodies start with an
    // SDK that accepts loads. Overlays are off, so the tests click and close ads through the SDK's
    // own calls.
    AdMediationSdkAdsTest() {
        rt.SetFixedFrameTime(0.1f);
        sdk().set_drawOverlays(false);
        sdk().set_initDelaySeconds(0);
        sdk().InitializeSdk();
        rt.Frame();
        for (Kind kind : {Kind::Banner, Kind::Rectangle, Kind::Interstitial, Kind::Rewarded}) {
            // The handlers capture this name by value, because the loop variable is gone by the
            // time an event arrives.
            std::string k = AdMediationSdk::KindName(kind);
            auto& e = sdk().Events(kind);
            e.loaded.Add([this, k](const std::string& id, const auto&) {
                events.push_back(k + ":loaded:" + id);
            });
            e.loadFailed.Add([this, k](const std::string&, const AdMediationSdk::ErrorInfo& error) {
                events.push_back(k + ":loadFailed:" + AdMediationSdk::ErrorCodeName(error.code));
            });
            e.displayed.Add(
                [this, k](const std::string&, const auto&) { events.push_back(k + ":displayed"); });
            e.displayFailed.Add([this, k](const std::string&,
                                          const AdMediationSdk::ErrorInfo& error, const auto&) {
                events.push_back(k + ":displayFailed:" + AdMediationSdk::ErrorCodeName(error.code));
            });
            e.hidden.Add(
                [this, k](const std::string&, const auto&) { events.push_back(k + ":hidden"); });
            e.clicked.Add(
                [this, k](const std::string&, const auto&) { events.push_back(k + ":clicked"); });
            e.rewardReceived.Add([this, k](const std::string&, const auto&, const auto&) {
                events.push_back(k + ":reward");
            });
        }
    }
    AdMediationSdk& sdk() { return AdMediationSdk::Current(); }
    // Turns seconds into 0.1 s frames. Adding 0.5 rounds to the nearest count before the cast cuts
    // off the fraction, so 0.3 gives 3 frames and 2.1 gives 21.
    void Seconds(float s) { rt.RunFrames(static_cast<int>(s * 10.0f + 0.5f)); }
    // Short fixed delays that the waits below are measured against. The view load delay is left at
    // its default, so tests that depend on it set it themselves or wait long enough.
    AdMediationSdk::Behaviour Quick() {
        AdMediationSdk::Behaviour b;
        b.loadDelaySeconds = 0.5f;
        b.interstitialSeconds = 1.0f;
        b.rewardedSeconds = 2.0f;
        return b;
    }

    engine::Runtime rt;
    std::vector<std::string> events;
};

TEST_F(AdMediationSdkAdsTest, AnInterstitialLoadsAfterItsDelayShowsOnceAndClosesAfterItsCountdown) {
    sdk().set_behaviour(Quick());
    sdk().LoadInterstitial("inter");
    EXPECT_FALSE(sdk().IsInterstitialReady("inter"));
    // Three frames make 0.3 s, short of the 0.5 s load delay. Three more reach 0.6 s, past it.
    Seconds(0.3f);
    EXPECT_TRUE(events.empty());
    Seconds(0.3f);
    ASSERT_EQ(events, std::vector<std::string>{"interstitial:loaded:inter"});
    EXPECT_TRUE(sdk().IsInterstitialReady("inter"));
    EXPECT_FALSE(sdk().IsRewardedAdReady("inter"));  // ready only as its own kind

    // The state changes inside the call: the ad is on screen and no longer ready. The displayed
    // event waits for the next frame.
    sdk().ShowInterstitial("inter");
    EXPECT_TRUE(sdk().isFullscreenShowing());
    EXPECT_FALSE(sdk().IsInterstitialReady("inter"));  // a loaded ad shows once
    rt.Frame();
    EXPECT_EQ(events.back(), "interstitial:displayed");
    EXPECT_FALSE(sdk().CloseShownAd());  // the countdown is still running
    // Unlike displayed, the click is reported within the call, so no frame is needed before
    // checking it.
    sdk().ClickShownAd();
    EXPECT_EQ(events.back(), "interstitial:clicked");
    // One frame has already run since the show, so ten more bring the total to 1.1 s, beyond the 1
    // s countdown.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(sdk().showingSecondsLeft(), 0.0f);
    EXPECT_TRUE(sdk().CloseShownAd());
    EXPECT_EQ(events.back(), "interstitial:hidden");
    EXPECT_FALSE(sdk().isFullscreenShowing());
    EXPECT_EQ(sdk().shows(Kind::Interstitial), 1);
}

TEST_F(AdMediationSdkAdsTest, RewardedAdsGrantTheirRewardOnlyWhenTheCountdownRunsOut) {
    struct Case {
        const char* name;
        float watchSeconds;
        bool grantReward;
        std::vector<std::string> expected;
    };
    // With a countdown of 2 s, watching for 1.0 s stops halfway and 2.1 s goes one frame past the
    // end. The third case runs just as long as the second but switches the reward off, so a
    // finished countdown alone is not enough.
    const std::vector<Case> cases = {
        {"closed early", 1.0f, true, {"rewarded:displayed", "rewarded:hidden"}},
        {"watched to the end",
         2.1f,
         true,
         {"rewarded:displayed", "rewarded:reward", "rewarded:hidden"}},
        {"no-reward network", 2.1f, false, {"rewarded:displayed", "rewarded:hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Quick();
        b.grantReward = c.grantReward;
        sdk().set_behaviour(b);
        sdk().LoadRewardedAd("rew");
        Seconds(0.6f);
        ASSERT_TRUE(sdk().IsRewardedAdReady("rew"));
        // Drops the loaded event, so the expected lists hold just what follows the show.
        events.clear();
        sdk().ShowRewardedAd("rew");
        Seconds(c.watchSeconds);
        EXPECT_TRUE(sdk().CloseShownAd());  // a rewarded card closes at any time
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(AdMediationSdkAdsTest, FailingLoadsReportTheirErrorCodeUntilTheSetNumberHasFailed) {
    auto b = Quick();
    b.failLoads = 3;
    b.loadError = Code::NetworkTimeout;
    sdk().set_behaviour(b);
    // Each pass waits 0.6 s so that one load finishes before the next is requested. Passes 0 to 2
    // use up the three failures and pass 3 loads.
    for (int i = 0; i < 4; ++i) {
        sdk().LoadInterstitial("inter");
        Seconds(0.6f);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial:loadFailed:NetworkTimeout",
                                                "interstitial:loadFailed:NetworkTimeout",
                                                "interstitial:loadFailed:NetworkTimeout",
                                                "interstitial:loaded:inter"}));
    // Each kind counts its own failures.
    events.clear();
    // The interstitials have used up their three failures by now, so a failure here shows that the
    // rewarded count is still untouched.
    sdk().LoadRewardedAd("rew");
    Seconds(0.6f);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded:loadFailed:NetworkTimeout"});
}

TEST_F(AdMediationSdkAdsTest, ShowsThatCannotHappenFailWithTheirReasonOnTheNextFrame) {
    sdk().set_behaviour(Quick());
    sdk().ShowInterstitial("inter");  // nothing loaded
    EXPECT_TRUE(events.empty());
    rt.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"interstitial:displayFailed:FullscreenAdNotReady"});

    sdk().LoadInterstitial("inter");
    sdk().LoadRewardedAd("rew");
    Seconds(0.6f);
    sdk().ShowInterstitial("inter");
    sdk().ShowRewardedAd("rew");  // another ad is on screen
    // Both loaded events are in the vector by now and are dropped. The outcomes of the two shows
    // are still pending, as they are raised by the frame below, in the order of the calls.
    events.clear();
    rt.Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"interstitial:displayed",
                                        "rewarded:displayFailed:FullscreenAdAlreadyShowing"}));
    EXPECT_TRUE(sdk().IsRewardedAdReady("rew"));  // still held for later

    auto b = Quick();
    // The rewarded ad was loaded before this setting changed, so the failure is decided when the
    // ad is shown and not when it loads.
    b.failDisplay = true;
    sdk().set_behaviour(b);
    // The interstitial from above has to finish its 1 s countdown before it can be closed. If it
    // stayed up, the next show would fail as already showing and not as a display failure.
    Seconds(1.0f);
    sdk().CloseShownAd();
    events.clear();
    sdk().ShowRewardedAd("rew");
    rt.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"rewarded:displayFailed:AdDisplayFailed"});
    // A failed display uses the ad up, whereas the refusal above, while another ad was showing,
    // left it ready.
    EXPECT_FALSE(sdk().IsRewardedAdReady("rew"));
    EXPECT_FALSE(sdk().isFullscreenShowing());
}

TEST_F(AdMediationSdkAdsTest, LoadsBeforeInitialisationFail) {
    engine::Runtime fresh;
    fresh.SetFixedFrameTime(0.1f);
    // Creating the fresh runtime makes Current() return that runtime's SDK, which has not been
    // initialised, unlike the fixture's. The local name hides the fixture's sdk().
    auto& sdk = AdMediationSdk::Current();
    std::vector<std::string> seen;
    sdk.Events(Kind::Interstitial)
        .loadFailed.Add([&](const std::string&, const AdMediationSdk::ErrorInfo& e) {
            seen.push_back(AdMediationSdk::ErrorCodeName(e.code));
        });
    sdk.LoadInterstitial("inter");
    // The refusal comes as an ordinary loadFailed event, so a listener needs no separate path for
    // a load requested too early.
    fresh.RunFrames(10);
    EXPECT_EQ(seen, std::vector<std::string>{"SdkNotInitialized"});
}

TEST_F(AdMediationSdkAdsTest, AFullscreenAdStopsTheGameClockAndItsSoundUntilItCloses) {
    sdk().set_behaviour(Quick());
    auto& audio = rt.Module<engine::AudioSystem>();
    // A scale other than 1 tells restoring the earlier value apart from simply resetting it to
    // normal speed.
    engine::Time::set_timeScale(0.5f);
    sdk().LoadInterstitial("inter");
    Seconds(0.6f);
    sdk().ShowInterstitial("inter");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(audio.mixer().paused());
    double before = engine::Time::time();
    // The ad's countdown runs out during these frames although the time scale is 0, so it does not
    // depend on game time. Otherwise the close below would be refused.
    Seconds(1.0f);
    EXPECT_EQ(engine::Time::time(), before);  // game time stood still
    sdk().CloseShownAd();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(audio.mixer().paused());
    rt.Frame();
    // Restoring the scale does not move the clock by itself; it takes a frame.
    EXPECT_GT(engine::Time::time(), before);
}

TEST_F(AdMediationSdkAdsTest, BannerAndRectangleViewsShowAndHideByUnit) {
    sdk().CreateBanner("ban");
    sdk().CreateMRec("rect");
    // Creating a view starts its load but leaves it hidden. Showing is a separate state, switched
    // per unit name.
    EXPECT_TRUE(sdk().isViewCreated("ban"));
    EXPECT_FALSE(sdk().isViewShowing("ban"));
    // No Behaviour is set in this test, so the default view load delay has to fit within 0.3 s.
    Seconds(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"banner:loaded:ban", "rectangle:loaded:rect"}));
    sdk().ShowBanner("ban");
    EXPECT_TRUE(sdk().isViewShowing("ban"));
    sdk().ClickView("ban");
    sdk().ClickView("rect");  // not showing: no click
    EXPECT_EQ(events.back(), "banner:clicked");
    // Two loads and one click; the click on the hidden rectangle added nothing.
    EXPECT_EQ(events.size(), 3u);
    sdk().HideBanner("ban");
    sdk().ShowMRec("rect");
    EXPECT_FALSE(sdk().isViewShowing("ban"));
    EXPECT_TRUE(sdk().isViewShowing("rect"));
    sdk().ShowBanner("never-created");
    EXPECT_FALSE(sdk().isViewShowing("never-created"));
    // Showing an unknown unit is ignored and creates no view, so the count stays at two.
    EXPECT_EQ(sdk().viewCreations(), 2);
}

TEST_F(AdMediationSdkAdsTest, ACardClosedInTheFrameItOpenedReportsItsDisplayFirst) {
    auto b = Quick();
    // With no countdown the ad can be closed at once, before a frame has raised its displayed
    // event.
    b.interstitialSeconds = 0;
    sdk().set_behaviour(b);
    sdk().LoadInterstitial("inter");
    Seconds(0.6f);
    events.clear();
    sdk().ShowInterstitial("inter");
    EXPECT_TRUE(sdk().CloseShownAd());
    rt.Frame();
    // The hidden event must not overtake the pending displayed one, so listeners that pair the two
    // see them in order.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial:displayed", "interstitial:hidden"}));
}

TEST_F(AdMediationSdkAdsTest, ViewLoadsFailOnlyWhenAskedTo) {
    auto b = Quick();
    b.failLoads = -1;  // fullscreen failures leave views alone
    b.bannerLoadDelaySeconds = 0;
    sdk().set_behaviour(b);
    sdk().CreateBanner("ban");
    rt.Frame();
    // The banner has already loaded, so this applies to the rectangle created next, which also
    // reports the loadError set here.
    b.failViews = true;
    b.loadError = Code::NoNetwork;
    sdk().set_behaviour(b);
    sdk().CreateMRec("rect");
    rt.Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"banner:loaded:ban", "rectangle:loadFailed:NoNetwork"}));
    // The plain mode fails views as well, while the counted one leaves them working.
    EXPECT_TRUE(AdMediationSdk::BehaviourForMode("fail")->failViews);
    EXPECT_FALSE(AdMediationSdk::BehaviourForMode("fail-3")->failViews);
}

TEST_F(AdMediationSdkAdsTest, TraceRecordsRequestsLoadsShowsAndOutcomes) {
    auto& trace = rt.Module<engine::TraceLog>();
    // Lines have to be kept from before the first request, or the start of the sequence would be
    // absent from lines().
    trace.KeepLines(true);
    sdk().set_behaviour(Quick());
    sdk().LoadRewardedAd("rew");
    Seconds(0.6f);
    sdk().ShowRewardedAd("rew");
    Seconds(2.1f);
    sdk().CloseShownAd();
    std::vector<std::string> outcomes;
    for (const auto& line : trace.lines()) {
        // Lines are matched as text and not parsed, so these checks depend on the exact quoting
        // and on there being no space after the colon.
        ASSERT_NE(line.find("\"event\":\"ad\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"kind\":\"rewarded\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"unit\":\"rew\""), std::string::npos) << line;
        auto at = line.find("\"outcome\":\"");
        ASSERT_NE(at, std::string::npos);
        // 11 is the length of the searched text, from the opening quote of the key to the opening
        // quote of the value. For the value loaded, the next quote is 6 characters on, which gives
        // substr its length.
        at += 11;
        outcomes.push_back(line.substr(at, line.find('"', at) - at));
    }
    // A close after the reward has its own outcome, which is why the last entry is not a plain
    // close.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"requested", "loaded", "displayed", "reward",
                                                  "closed-rewarded"}));
}

TEST(AdMediationSdkModes, CommandLineModesSetTheBehaviour) {
    // -1 stands for failures without a limit, while a number after the dash is the count of loads
    // that fail.
    EXPECT_EQ(AdMediationSdk::BehaviourForMode("fail")->failLoads, -1);
    EXPECT_EQ(AdMediationSdk::BehaviourForMode("fail-3")->failLoads, 3);
    EXPECT_TRUE(AdMediationSdk::BehaviourForMode("display-fail")->failDisplay);
    EXPECT_FALSE(AdMediationSdk::BehaviourForMode("no-reward")->grantReward);
    EXPECT_EQ(AdMediationSdk::BehaviourForMode("ready")->loadDelaySeconds, 0.0f);
    EXPECT_GT(AdMediationSdk::BehaviourForMode("slow")->loadDelaySeconds, 5.0f);
    // Rejected are an empty mode, a dash with no number, letters, a second dash, trailing text, a
    // number too large for an int and the wrong case. Each must give an empty result and not fall
    // back to some default behaviour.
    for (const char* bad :
         {"", "fail-", "fail-x", "fail--1", "fail-3x", "fail-99999999999", "READY"})
        EXPECT_FALSE(AdMediationSdk::BehaviourForMode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace vorro_platform
