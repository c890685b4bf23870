// The settings toggle, on a settings screen shaped like the game's: hidden until the decision
// is final, tapped through the real UI, telling every service at once.
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/privacy/ApproveTrackingButton.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;
using vorro_platform::AdMediationSdk;

namespace vorro_test {
namespace {

// The component sits on TrackingSetting and hides its child Toggle, so its own object stays active
// while the toggle is hidden. Toggle is stretched over the whole 300 by 100 parent, so a tap at
// the parent's centre lands on it. On and Off do not take raycasts; otherwise they would lie over
// the button's image and catch the tap first.
const char* kSettingsScene = R"({"entiks": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas",
   "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                  {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334]}],
   "children": [
     {"name": "TrackingSetting", "id": "setting",
      "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                     {"type": "ApproveTrackingButton", "_btnOnObject": {"ref": "on"}, "_btnOffObject": {"ref": "off"},
                      "_toggleObject": {"ref": "toggle"}}],
      "children": [
        {"name": "Toggle", "id": "toggle",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "Image", "color": "#DDDDDD"},
                        {"type": "Button", "onClick": [{"target": {"ref": "setting"}, "method": "OnClick"}]}],
         "children": [
           {"name": "On", "id": "on", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]},
                                                    {"type": "Image", "color": "#33CC66", "raycastTarget": false}]},
           {"name": "Off", "id": "off", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]},
                                                      {"type": "Image", "color": "#999999", "raycastTarget": false}]}]}]}]}
]})";

// Two ways lead to the settings screen: LaunchToSettings goes through the consent scene, which
// leaves a consent controller behind, while OpenSettings loads the screen alone. Stored
// preferences must be set before either call, as the toggle's first state comes from them.
class ApproveTrackingButtonTest : public ::testing::Test {
protected:
    ApproveTrackingButtonTest() {
        // The scene file has to be on disk before any test loads it by name; the relaunch then
        // starts the world with it in place.
        std::ofstream(world.assets.path() / "scenes" / "Settings.scene.json") << kSettingsScene;
        world.Relaunch();
    }
    // The consent scene with a final stored answer, then the settings screen.
    void LaunchToSettings() {
        ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
        // The consent flow ends by loading the scene "Next", so its presence means that the
        // decision has been made and passed on.
        ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetSceneByName("Next") != nullptr; }));
        // Gives services that initialise in the background time to receive the decision before
        // they are checked.
        world.RunSeconds(0.5f);
        OpenSettings();
    }
    void OpenSettings() {
        ASSERT_TRUE(world.rt().LoadSceneNow("Settings"));
        world.rt().RunFrames(2);
    }
    // Searches inactive objects too, since the toggle parts are often hidden. Only objects with a
    // RectTransform are found, the last match wins, and the result is null if there is none.
    engine::Entik* Find(const char* name) {
        engine::Entik* found = nullptr;
        for (auto* rect : engine::Entik::FindObjectsOfType<engine::RectTransform>(true))
            if (rect->name() == name) found = rect->entik();
        return found;
    }
    // Uses the state in the hierarchy, so On and Off count as hidden whenever Toggle is hidden. An
    // object that does not exist also counts as not shown.
    bool Shown(const char* name) { return Find(name) && Find(name)->activeInHierarchy(); }
    void TapToggle() {
        engine::Vector3 corners[4];
        // Corners 0 and 2 are diagonally opposite, so their average is the centre of the
        // rectangle. The click goes in as a screen position and has to find the button by itself.
        Find("TrackingSetting")->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        world.Click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    // One decision is checked in each service's own terms. doNotSell is the inverse of consent, so
    // it must be false when tracking is on.
    void ExpectServicesTracking(bool on) {
        EXPECT_EQ(vorro_platform::SocialSdk::Current().autoLogAppEventsEnabled(), on);
        EXPECT_EQ(vorro_platform::DesignEventService::Current().eventSubmissionEnabled(), on);
        EXPECT_EQ(vorro_platform::AttributionSdk::Current().isOptedIn(), on);
        EXPECT_EQ(AdMediationSdk::Current().hasUserConsent(), on);
        EXPECT_EQ(AdMediationSdk::Current().doNotSell(), !on);
        EXPECT_EQ(vorro_platform::CustomEventService::Current().isTracking(), on);
    }

    PrivacyWorld world;
};

TEST_F(ApproveTrackingButtonTest, HiddenWhileTheDecisionIsNotFinal) {
    world.PointAt("http://127.0.0.1:1");  // no answer: approved, but not final
    LaunchToSettings();
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    EXPECT_FALSE(Shown("Toggle"));
    // It looks again when the app comes back from the background.
    Prefs::ActivateConsentDialogShown();
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_TRUE(Shown("Toggle"));
    // With no answer from the server, tracking was left approved, so it is On that appears once
    // the decision becomes final.
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
}

TEST_F(ApproveTrackingButtonTest, TappedTwiceOptsEveryServiceOutAndBackIn) {
    // Approval and finality are both stored in advance, so the consent scene uses the stored
    // answer and needs no server.
    Prefs::ApproveTracking();
    Prefs::ActivateConsentDialogShown();
    LaunchToSettings();
    ASSERT_TRUE(Shown("Toggle"));
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
    ExpectServicesTracking(true);

    // Capturing starts after the launch, so lines logged by the consent flow itself cannot satisfy
    // the checks on the tap.
    engine::LogCapture log;
    TapToggle();
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_FALSE(Shown("On"));
    EXPECT_TRUE(Shown("Off"));
    ExpectServicesTracking(false);
    for (const char* line : {"#QvL : FacebookOptOut", "#QvL : GameAnalyticsOptOut", "#QvL : TenjinOptOut",
                             "#QvL : MaxOptOut", "#QvL : EmberAnalyticsOptOut"})
        EXPECT_TRUE(log.Contains(line)) << line;

    TapToggle();
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
    ExpectServicesTracking(true);
    for (const char* line : {"#QvL : FacebookOptIn", "#QvL : GameAnalyticeOptIn", "#QvL : TenjinOptIn",
                             "#QvL : MaxOptIn", "#QvL : EmberAnalyticsOptIn"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // Changing the answer by toggle leaves it final, so the dialog does not come back.
    EXPECT_TRUE(Prefs::ConsentDialogShown());

    // The answer holds at the next launch.
    TapToggle();
    // This third tap left tracking off. The relaunch keeps the stored preferences, so the consent
    // scene passes on the refusal and the toggle opens as Off.
    world.Relaunch();
    LaunchToSettings();
    EXPECT_TRUE(Shown("Off"));
    ExpectServicesTracking(false);
}

TEST_F(ApproveTrackingButtonTest, WithoutAConsentControllerATapChangesNothing) {
    Prefs::ActivateConsentDialogShown();
    // Opens the screen without the consent scene, so no controller has been created for the toggle
    // to call.
    OpenSettings();
    ASSERT_TRUE(Shown("Toggle"));
    engine::LogCapture log;
    TapToggle();
    // Comparing the whole list means that this one error is logged and no other.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"PrivacyTrackingConsent is null"});
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("On"));
}

}  // namespace
}  // namespace vorro_test
