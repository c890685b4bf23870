// The tracking switch the consent dialog promises: in the title's settings panel, drawn like the
// sound and vibration switches, and switching it opts every service out and back in at once.
// The game runs from its consent scene as a player meets it, with the dialog answered earlier.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "platform/admediation/AdMediationSdk.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"

namespace vorro_test {
namespace {

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;

// Plays the real consent scene with the answer stored beforehand, then finds controls by name,
// taps them at their centre on screen and reads the result back from the stored choice, the switch
// images and each service's own state.
class TrackingSwitchTest : public ::testing::Test {
protected:
    // Returns the first match, or null when no rect has the name. Passing true takes in inactive
    // objects too, which the sprite checks rely on: they read Off while it is hidden.
    static engine::Entik* Find(const char* name) {
        for (auto* rect : engine::Entik::FindObjectsOfType<engine::RectTransform>(true))
            if (rect->name() == name) return rect->entik();
        return nullptr;
    }
    // A missing name counts as not shown, so a false result alone does not prove that the element
    // exists.
    static bool Shown(const char* name) { return Find(name) && Find(name)->activeInHierarchy(); }
    // Subtracts opposite corners, 0 and 2. The name must exist, as the result of Find is used
    // unchecked.
    static engine::Vector2 Size(const char* name) {
        engine::Vector3 c[4];
        Find(name)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {c[2].x - c[0].x, c[2].y - c[0].y};
    }
    // Goes through the UI's pointer routing rather than calling the button. Corners (100, 200) and
    // (180, 280) give a tap at (140, 240). The frame afterwards lets the tap's effects settle
    // before the caller checks them. A failed assertion here ends only this helper, not the test.
    void Tap(const char* name) {
        ASSERT_TRUE(Shown(name)) << name;
        engine::Vector3 c[4];
        Find(name)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        engine::Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        engine::UISystem::Current().PointerDown(-1, centre);
        engine::UISystem::Current().PointerUp(-1, centre);
        world.rt.Frame();
    }
    // Do-not-sell runs opposite to the other flags, so opting in expects it to be false.
    static void ExpectServicesTracking(bool on) {
        EXPECT_EQ(vorro_platform::SocialSdk::Current().autoLogAppEventsEnabled(), on);
        EXPECT_EQ(vorro_platform::DesignEventService::Current().eventSubmissionEnabled(), on);
        EXPECT_EQ(vorro_platform::AttributionSdk::Current().isOptedIn(), on);
        EXPECT_EQ(vorro_platform::AdMediationSdk::Current().hasUserConsent(), on);
        EXPECT_EQ(vorro_platform::AdMediationSdk::Current().doNotSell(), !on);
        EXPECT_EQ(vorro_platform::CustomEventService::Current().isTracking(), on);
    }

    UiTestWorld world{540, 960};
};

TEST_F(TrackingSwitchTest, TheSettingsPanelSwitchesEveryServiceOutAndBackIn) {
    // Both values are stored before the scene loads, so the consent scene finds the dialog already
    // answered.
    Prefs::ApproveTracking();
    Prefs::ActivateConsentDialogShown();
    vorro_platform::AdMediationSdk::Current().set_initDelaySeconds(0);
    ASSERT_TRUE(world.rt.LoadSceneNow("Consent"));
    // Stops as soon as the button shows; the cap is 1500 frames of 0.02 s, or 30 s of frame time.
    for (int i = 0; i < 1500 && !Shown("BtnSettings"); ++i) world.rt.Frame();
    ASSERT_TRUE(Shown("BtnSettings")) << "the title came";
    world.Seconds(1.0f);  // the cover fades
    ExpectServicesTracking(true);

    Tap("BtnSettings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    ASSERT_TRUE(Shown("BtnTracking")) << "the switch is in the settings panel";
    EXPECT_TRUE(Shown("TrackingRow")) << "with its label";
    // Drawn like the other switches: a round button of the sound switch's size.
    EXPECT_NEAR(Size("BtnTracking").x, Size("BtnSound").x, 0.01f);
    EXPECT_NEAR(Size("BtnTracking").y, Size("BtnSound").y, 0.01f);
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
    // Gives an empty name when the image or sprite is missing, so the searches below fail with a
    // message instead of crashing.
    auto sprite = [](const char* name) {
        auto* image = Find(name)->GetComponent<engine::Image>();
        return image && image->sprite() ? image->sprite()->name() : std::string();
    };
    EXPECT_NE(sprite("On").find("BtnTracking"), std::string::npos) << sprite("On");
    EXPECT_NE(sprite("Off").find("BtnTracking"), std::string::npos) << sprite("Off");

    Tap("BtnTracking");
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("Off"));
    EXPECT_FALSE(Shown("On"));
    // Checked after only the one frame that Tap runs, so the opt-out must reach the services at
    // once.
    ExpectServicesTracking(false);

    Tap("BtnTracking");
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(Shown("On"));
    ExpectServicesTracking(true);
    EXPECT_TRUE(Shown("SettingsPanel")) << "switching leaves the panel open";
}

}  // namespace
}  // namespace vorro_test
