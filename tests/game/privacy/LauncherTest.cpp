// The launcher's defaults, the app-tracking prompt of this platform, and the decision when the
// prompt has been shown (a path only iOS takes, checked on the controller directly).
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "game/privacy/AttRequiredChecker.h"
#include "game/privacy/AttStatusChecker.h"
#include "game/privacy/DefaultDialog.h"
#include "game/privacy/GameAnalyticsPrivacyTrackingTool.h"
#include "game/privacy/LauncherBase.h"
#include "game/privacy/MaxAtt.h"
#include "game/privacy/MaxMaxPrivacyTrackingTool.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "platform/analytics/DesignEventService.h"

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;
using vorro_platform::AdMediationSdk;

namespace vorro_test {
namespace {

// Exercises the launcher base, the ad SDK prompt and the consent controller in code-built scenes,
// each test on a PrivacyWorld with its own empty data folder where one is needed. The launcher
// subclass counts completions, which would expose a second run that isInitialized() alone hides.
// The coroutine tests start work on a small component, step frames until its answer is filled, and
// then read the stored consent and the state of the SDKs. The order matters: server replies are
// scripted before the coroutine starts.
class CountingLauncher : public Qv::QvL::LauncherBase {
public:
    void OnInitialized() override { ++completions; }
    int completions = 0;
};

// Developer information that sends the tracking-status request to the test's own server.
std::shared_ptr<Qv::PTT::PrivacyTrackingDeveloperInfo> InfoForLocalServer(PrivacyWorld& world) {
    auto info = std::make_shared<Qv::PTT::PrivacyTrackingDeveloperInfo>("Dev", "", "https://p.example", "https://t.example");
    info->set_TrackingScheme("http");
    std::string host = world.server.BaseUrl().substr(7);  // past "http://"
    host.pop_back();                                      // the trailing "/"
    info->set_Domain(host);
    return info;
}

// Hosts the coroutines under test and outlives their suspensions. An empty answer means the
// coroutine is still running, so the tests wait on has_value() and not on the value.
struct Runner : engine::Component {
    VORRO_COMPONENT(Runner)
    std::optional<bool> answer;
    engine::Routine Ask(std::shared_ptr<Qv::ATT::IAtt> att) { answer = co_await att->ShowAtt(); }
    engine::Routine Decide(std::shared_ptr<Qv::QvL::PrivacyTrackingConsent> consent, bool hasDefault) {
        // Decide reports only that Initialize has finished: the true stored next is set for an
        // opt-out too, so the decision itself has to be read from Prefs.
        co_await consent->Initialize(engine::Ref<engine::Component>(this), hasDefault, true);
        answer = true;
    }
};

TEST(LauncherTest, TheBaseWithNoToolsCompletesOnceWithTheDefaultPrompt) {
    PrivacyWorld world;
    world.PointAt("http://127.0.0.1:1");
    engine::SceneManager::CreateScene("Launch");
    auto* launcher = engine::Entik::Create("Launcher")->AddComponent<CountingLauncher>();
    engine::LogCapture log;
    launcher->Initialize();
    // Both calls come before any frame is run, so a launcher that started twice would count two
    // completions below.
    launcher->Initialize();  // a second call starts nothing
    ASSERT_TRUE(world.RunUntil([&] { return launcher->isInitialized(); }));
    // Runs 60 more frames (1.0 * 60 + 0.5, cut to an int) so that a late second completion would
    // show in the count.
    world.RunSeconds(1.0f);
    EXPECT_EQ(launcher->completions, 1);
    EXPECT_TRUE(log.Contains("has no developer information"));
    EXPECT_TRUE(Prefs::TrackingApproved());
    // The approval above is only the default: with this flag unset the answer is not final.
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    // The link handler was made and kept.
    EXPECT_NE(engine::Entik::Find("UrlParameterHandler"), nullptr);
}

TEST(LauncherTest, ThisPlatformHasNoAppTrackingPrompt) {
    EXPECT_FALSE(Qv::ATT::AttRequiredChecker::AttRequired());
    EXPECT_FALSE(Qv::ATT::AttStatusChecker::AttApproved());
    EXPECT_EQ(Qv::ATT::AttStatusChecker::GetStatus(), Qv::ATT::AttStatusChecker::Status::Unsupported);
}

// PrivacyWorld gives the ad SDK an initialisation delay of 0.2 s, about 12 frames at 1/60 s, which
// leaves time to see the prompt waiting before it answers.
TEST(LauncherTest, MaxAttStartsTheAdSdkAndAnswersFalseOnceItHasInitialised) {
    PrivacyWorld world;
    engine::SceneManager::CreateScene("Launch");
    auto* runner = engine::Entik::Create("Runner")->AddComponent<Runner>();
    auto& ads = AdMediationSdk::Current();
    runner->StartCoroutine(runner->Ask(std::make_shared<Qv::ATT::MaxAtt>()));
    // No frame has run yet, so StartCoroutine itself must have carried ShowAtt as far as starting
    // the SDK.
    EXPECT_TRUE(ads.isInitializing());
    EXPECT_FALSE(ads.sdkKey().empty());
    EXPECT_FALSE(runner->answer);
    ASSERT_TRUE(world.RunUntil([&] { return runner->answer.has_value(); }));
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(*runner->answer, false);
    // Asked again with the SDK ready, it answers without a second initialisation.
    runner->answer.reset();
    runner->StartCoroutine(runner->Ask(std::make_shared<Qv::ATT::MaxAtt>()));
    world.rt().RunFrames(1);
    // Compared as an optional, so an answer that is still empty fails here instead of passing for
    // false.
    EXPECT_EQ(runner->answer, std::optional<bool>(false));
    EXPECT_EQ(ads.initializationCount(), 1);
}

TEST(LauncherTest, AfterTheAppTrackingPromptAMessageMakesTheDecisionFinalWithoutADialog) {
    PrivacyWorld world;
    world.AnswerTracking(TrackingBody(kConsentMessage));
    auto info = InfoForLocalServer(world);
    engine::SceneManager::CreateScene("Launch");
    auto* runner = engine::Entik::Create("Runner")->AddComponent<Runner>();
    auto consent = Qv::QvL::PrivacyTrackingConsent::Create({}, info, nullptr);
    // hasDefault is what separates this case from the missing-template test below: the message and
    // the null template are the same, but here the decision becomes final and tracking stays
    // approved.
    runner->StartCoroutine(runner->Decide(consent, /*hasDefault=*/true));
    ASSERT_TRUE(world.RunUntil([&] { return runner->answer.has_value(); }));
    EXPECT_EQ(world.TrackingRequests(), 1u);
    EXPECT_EQ(engine::Entik::FindObjectOfType<Qv::QvL::DefaultDialog>(), nullptr);
    EXPECT_TRUE(Prefs::ConsentDialogShown());
    EXPECT_TRUE(Prefs::TrackingApproved());
}

// The server asks for consent but there is no dialog to ask with: asked but not answered is not
// consent. The run stays opted out, nothing is final, and the next launch asks again.
TEST(LauncherTest, AMissingDialogTemplateOptsOutForTheRunAndAsksAgainNextLaunch) {
    PrivacyWorld world;
    world.AnswerTracking(TrackingBody(kConsentMessage));
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        if (launch > 1) world.Relaunch();
        engine::SceneManager::CreateScene("Launch");
        auto* runner = engine::Entik::Create("Runner")->AddComponent<Runner>();
        // Real tools are passed so that the opt-out can be seen in the services: the first shows
        // in event submission, the second in the ad SDK's consent and do-not-sell flags.
        Qv::QvL::PrivacyTrackingConsent::Tools tools = {std::make_shared<Qv::PTT::GameAnalyticsPrivacyTrackingTool>(),
                                                        std::make_shared<Qv::PTT::MaxMaxPrivacyTrackingTool>()};
        auto consent = Qv::QvL::PrivacyTrackingConsent::Create(tools, InfoForLocalServer(world), nullptr);
        engine::LogCapture log;
        runner->StartCoroutine(runner->Decide(consent, /*hasDefault=*/false));
        ASSERT_TRUE(world.RunUntil([&] { return runner->answer.has_value(); }));
        // The server belongs to the world and outlives Relaunch, so its hits add up: 1 after the
        // first launch, 2 after the second. An answer stored as final in the first would leave the
        // count at 1.
        EXPECT_EQ(world.TrackingRequests(), static_cast<size_t>(launch));
        // Comparing the whole list also proves that no other error was logged.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"#QvL: the consent dialog template is missing; tracking stays "
                                                         "off for this run and the server is asked again next launch"});
        EXPECT_FALSE(Prefs::ConsentDialogShown());
        EXPECT_FALSE(Prefs::TrackingApproved());
        EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
        EXPECT_FALSE(AdMediationSdk::Current().hasUserConsent());
        EXPECT_TRUE(AdMediationSdk::Current().doNotSell());
    }
}

}  // namespace
}  // namespace vorro_test
