// The whole game in the test process with the player's answer changing under it: a link opts in,
// the player opts out in the settings while the ad and social SDKs are still starting, then the
// app goes to the background and back, a stage is played and the game is launched again. From the
// opt-out on, every service stays out and no analytics record is added anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/ui/RectTransform.h"
#include "game/privacy/AndroidUrlParameterHandler.h"
#include "game/privacy/ApproveTrackingButton.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "platform/analytics/DesignEventService.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"
#include "tests/game/flow/FlowWorld.h"

namespace vorro_test {
namespace {

namespace fs = std::filesystem;
using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;

// Every analytics file under the data folder with its size.
std::map<std::string, uintmax_t> AnalyticsFiles(const fs::path& data) {
    std::map<std::string, uintmax_t> files;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(data / "Analytics", ec))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = entry.file_size();
    return files;
}

engine::Entik* FindByName(const char* name) {
    for (auto* rect : engine::Entik::FindObjectsOfType<engine::RectTransform>(true))
        if (rect->name() == name) return rect->entik();
    return nullptr;
}

void BackgroundAndBack(FlowWorld& world) {
    engine::Application::SetPaused(true);
    world.rt().RunFrames(2);
    engine::Application::SetPaused(false);
    world.rt().RunFrames(2);
}

void ExpectEveryServiceOut() {
    auto& ads = vorro_platform::AdMediationSdk::Current();
    EXPECT_FALSE(ads.hasUserConsent());
    EXPECT_TRUE(ads.doNotSell());
    auto& social = vorro_platform::SocialSdk::Current();
    EXPECT_FALSE(social.autoLogAppEventsEnabled());
    EXPECT_EQ(social.dataProcessingOptions(), std::vector<std::string>{"LDU"});
    EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    EXPECT_FALSE(vorro_platform::AttributionSdk::Current().isOptedIn());
    EXPECT_FALSE(vorro_platform::CustomEventService::Current().isTracking());
}

TEST(GamePrivacyRun, ALinkThenASettingsOptOutHoldsThroughLateStartsResumesPlayAndTheNextLaunch) {
    FlowWorld world;
    world.Launch();
    // Neither SDK has started by the time the game leaves the consent scene.
    auto& ads = vorro_platform::AdMediationSdk::Current();
    auto& social = vorro_platform::SocialSdk::Current();
    ads.set_initNeverCompletes(true);
    social.set_initNeverCompletes(true);
    // The app is opened by a link that opts in while the consent scene waits.
    Qv::PTT::AndroidUrlParameterHandler::SetLaunchLinkQuery("optout=0");
    BackgroundAndBack(world);
    ASSERT_TRUE(world.WaitForStage(1));
    ASSERT_TRUE(Prefs::TrackingApproved());
    ASSERT_TRUE(Prefs::ConsentDialogShown());
    ASSERT_FALSE(ads.IsInitialized());
    ASSERT_FALSE(social.IsInitialized());

    // The player opts out on the title's settings panel.
    ASSERT_NE(FindByName("BtnSettings"), nullptr);
    world.Tap(FlowWorld::CenterOf(FindByName("BtnSettings")->transform()));
    auto* toggle = engine::Entik::FindObjectOfType<Qv::QvL::ApproveTrackingButton>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->entik()->activeInHierarchy());
    world.Tap(FlowWorld::CenterOf(toggle));
    ASSERT_FALSE(Prefs::TrackingApproved());
    const auto atOptOut = AnalyticsFiles(world.data.path());
    uintmax_t recorded = 0;
    for (const auto& [name, size] : atOptOut) recorded += size;
    ASSERT_GT(recorded, 0u);  // opted in until now, so the files would show anything added
    ASSERT_NE(FindByName("BtnClose"), nullptr);
    world.Tap(FlowWorld::CenterOf(FindByName("BtnClose")->transform()));

    // The link is not read again on a return from the background.
    BackgroundAndBack(world);
    BackgroundAndBack(world);
    EXPECT_FALSE(Prefs::TrackingApproved());

    // The SDKs start now, long after the launch-time answer.
    ads.set_initNeverCompletes(false);
    social.set_initNeverCompletes(false);
    world.RunSeconds(0.5f);
    ASSERT_TRUE(ads.IsInitialized());
    ASSERT_TRUE(social.IsInitialized());
    ExpectEveryServiceOut();

    world.TapStage();
    ASSERT_TRUE(world.RunUntil([&] { return world.Status() == kInGameStatus::Playing; }));
    long long end = world.DrawSolution(1);
    ASSERT_TRUE(world.RunUntil([&] { return world.Frame() > end && App::Core::UserDataHelper::IsClear(1); }));
    ASSERT_TRUE(world.WaitForStage(2));
    EXPECT_FALSE(Prefs::TrackingApproved());
    ExpectEveryServiceOut();
    EXPECT_EQ(AnalyticsFiles(world.data.path()), atOptOut);

    // The next launch, opened without a link, starts opted out and asks nobody.
    auto trackingRequests = [&world] {
        size_t n = 0;
        for (const auto& hit : world.server.hits()) n += hit.path == "/apps/tracking/";
        return n;
    };
    const size_t requests = trackingRequests();
    world.Launch();
    ASSERT_TRUE(world.WaitForStage(2));
    world.RunSeconds(0.5f);
    EXPECT_FALSE(Prefs::TrackingApproved());
    ExpectEveryServiceOut();
    EXPECT_EQ(AnalyticsFiles(world.data.path()), atOptOut);
    EXPECT_EQ(trackingRequests(), requests);
}

}  // namespace
}  // namespace vorro_test
