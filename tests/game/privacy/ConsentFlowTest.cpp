// The consent flow of the real consent scene, launch after launch, against a scripted
// tracking-status server: what is asked, what is stored, and what every service is told.
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/privacy/ApproveTrackingButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/privacy/DefaultDialog.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/DesignEventService.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;
using vorro_platform::AdMediationSdk;

namespace vorro_test {
namespace {

// Drives the real consent scene inside a PrivacyWorld and checks the outcome in the stored prefs,
// the kept trace lines and the state of the services. A test first sets the server's answer or the
// stored prefs, since the flow acts on what it finds, then calls Launch(). From there it either
// waits for the dialog and answers it, or runs straight on until the scene "Next" exists.
// ExpectEveryToolTold() comes last, because it reads what the tools passed on once the decision
// was made. Tests that launch more than once call Relaunch() in between.
class ConsentFlowTest : public ::testing::Test {
protected:
    // Loads the consent scene and runs until its flow is complete (the next scene is loaded).
    void Launch() {
        // Switched on before the scene loads, because ConsentTrace() and ExpectEveryToolTold()
        // find their events by searching these kept lines.
        world.rt().Module<engine::TraceLog>().KeepLines(true);
        // The flow is still under way when this returns; the tests move it on with
        // WaitForDialog(), RunToEnd() or by running frames. A failed assertion here leaves only
        // Launch(), not the calling test.
        ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
    }
    App::Core::AttSceneManager* Manager() { return engine::Entik::FindObjectOfType<App::Core::AttSceneManager>(); }
    bool Done() { return engine::SceneManager::GetSceneByName("Next") != nullptr; }
    bool RunToEnd(double wallSeconds = 20.0) { return world.RunUntil([this] { return Done(); }, wallSeconds); }
    Qv::QvL::DefaultDialog* Dialog() { return engine::Entik::FindObjectOfType<Qv::QvL::DefaultDialog>(); }
    bool WaitForDialog() { return world.RunUntil([this] { return Dialog() != nullptr; }); }

    // What every service was told, after the social SDK has had time to initialise.
    void ExpectEveryToolTold(bool optIn) {
        world.RunSeconds(0.5f);
        auto& social = vorro_platform::SocialSdk::Current();
        EXPECT_TRUE(social.IsInitialized());
        EXPECT_EQ(social.autoLogAppEventsEnabled(), optIn);
        // Opting in means an empty list, opting out exactly one entry, "LDU". Both branches spell
        // out the vector type because a bare brace list can't be an operand of ?:.
        EXPECT_EQ(social.dataProcessingOptions(), optIn ? std::vector<std::string>{} : std::vector<std::string>{"LDU"});
        // Expected for both answers: opting out still activates the SDK once. The exact count
        // catches a missed activation as well as a repeated one.
        EXPECT_EQ(social.activations(), 1);
        auto& design = vorro_platform::DesignEventService::Current();
        EXPECT_TRUE(design.isInitialized());
        EXPECT_EQ(design.eventSubmissionEnabled(), optIn);
        auto& attribution = vorro_platform::AttributionSdk::Current();
        EXPECT_EQ(attribution.isOptedIn(), optIn);
        EXPECT_EQ(attribution.connects(), 1);
        auto& ads = AdMediationSdk::Current();
        EXPECT_TRUE(ads.IsInitialized());
        EXPECT_EQ(ads.hasUserConsent(), optIn);
        // The opposite of the consent flag. Both are checked, so a tool that sets one and forgets
        // the other fails for at least one of the two answers.
        EXPECT_EQ(ads.doNotSell(), !optIn);
        auto& custom = vorro_platform::CustomEventService::Current();
        EXPECT_EQ(custom.enabled(), optIn);
        EXPECT_EQ(custom.deviceStats(), optIn);
        EXPECT_EQ(custom.limitUserTracking(), !optIn);
        EXPECT_EQ(custom.startOnNextLaunch(), optIn);
        // Each tool's Init, in the scene's order, with the decision.
        std::vector<std::string> tools;
        for (const auto& line : world.rt().Module<engine::TraceLog>().lines()) {
            if (line.find("\"event\":\"privacy_tool\"") == std::string::npos) continue;
            // The flag has to appear in each tool's own line, so a single tool told the wrong
            // answer fails even if the others agree.
            EXPECT_NE(line.find(optIn ? "\"opt_in\":true" : "\"opt_in\":false"), std::string::npos) << line;
            // Skips the eight characters of "tool":" so that the name starts at the offset, then
            // cuts at the closing quote: "tool":"TenjinPrivacyTrackingTool" gives the 25
            // characters of TenjinPrivacyTrackingTool. The field has to be in the line for this to
            // work.
            auto at = line.find("\"tool\":\"") + 8;
            tools.push_back(line.substr(at, line.find('"', at) - at));
        }
        // Comparing the whole list catches a missing tool, one told twice and a changed order. It
        // covers a single launch: a test that calls this after two launches needs the first
        // launch's lines to be gone by the second. The outer parentheses keep the macro from
        // splitting at the commas in the braces.
        EXPECT_EQ(tools, (std::vector<std::string>{"FacebookPrivacyTrackingTool", "GameAnalyticsPrivacyTrackingTool",
                                                   "TenjinPrivacyTrackingTool", "MaxMaxPrivacyTrackingTool",
                                                   "EmberAnalyticsPrivacyTrackingTool"}));
    }
    // Returns the first decision line, or an empty string while nothing is decided, which tests
    // use to tell that the flow is still waiting. The search text includes the closing quote, so
    // an event named "consent_dialog" doesn't match.
    std::string ConsentTrace() {
        for (const auto& line : world.rt().Module<engine::TraceLog>().lines())
            if (line.find("\"event\":\"consent\"") != std::string::npos) return line;
        return {};
    }

    // GoogleTest builds a new fixture for each test, so tests don't share a world. Loops inside
    // one test do, and have to reset it themselves.
    PrivacyWorld world;
};

TEST_F(ConsentFlowTest, FirstLaunchAsksTheServerAndShowsTheDialogWithThePlaceholdersReplaced) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    Launch();
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(world.TrackingRequests(), 1u);
    auto hit = world.server.hits().front();
    // Has to stop the test when it fails: std::stoi below throws on text that holds no number.
    ASSERT_TRUE(hit.query.count("nocache"));
    int nocache = std::stoi(hit.query["nocache"]);
    EXPECT_GE(nocache, 0);
    EXPECT_LE(nocache, 999);

    auto* dialog = Dialog();
    auto texts = dialog->entik()->GetComponentsInChildren<engine::RichText>();
    // The labels are picked by position, here and in the other dialog tests: 0 is the message, 1
    // the developer links, 2 the disagree button and 3 the agree button. Adding or moving a label
    // in the dialog shifts these indexes.
    ASSERT_GE(texts.size(), 4u);
    std::string message = texts[0]->text();
    EXPECT_EQ(message,
              "Vorro Games (test) and its partners use an identifier of this device.\n"
              "Terms: https://vorro.example/terms\nPolicy: https://vorro.example/privacy");
    EXPECT_EQ(texts[1]->text(),
              "<line-height=110%><b>Vorro Games (test)</b><size=80%>\n<link=https://vorro.example/terms><#0000FF><u>Terms "
              "of Service</u></link>\n<link=https://vorro.example/privacy><#0000FF><u>Privacy Policy</u></link><#000>");
    // Nothing is decided or stored while the player reads.
    world.RunSeconds(2.0f);
    EXPECT_FALSE(Done());
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    EXPECT_TRUE(ConsentTrace().empty());
}

TEST_F(ConsentFlowTest, AgreeIsStoredAsFinalAndEveryToolOptsIn) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    Launch();
    ASSERT_TRUE(WaitForDialog());
    Dialog()->OnAgree();
    ASSERT_TRUE(RunToEnd());
    // Two separate flags are stored: this one says the answer is final, TrackingApproved() says
    // what it was. Later tests rely on them differing, as in an approval that is not final.
    EXPECT_TRUE(Prefs::ConsentDialogShown());
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_NE(ConsentTrace().find("\"source\":\"dialog\""), std::string::npos);
    ExpectEveryToolTold(true);
}

TEST_F(ConsentFlowTest, SecondLaunchAfterDisagreeSendsNoRequestAndOptsEveryToolOut) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    Launch();
    ASSERT_TRUE(WaitForDialog());
    Dialog()->OnDisagree();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Prefs::ConsentDialogShown());
    EXPECT_FALSE(Prefs::TrackingApproved());
    ExpectEveryToolTold(false);

    // The stored prefs survive Relaunch(), which is what makes this a second launch by the same
    // player. Tests that want a new player also call PlayerPrefs::DeleteAll().
    world.Relaunch();
    Launch();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(world.TrackingRequests(), 1u);  // the first launch's only
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_NE(ConsentTrace().find("\"source\":\"stored\""), std::string::npos);
    ExpectEveryToolTold(false);
}

TEST_F(ConsentFlowTest, NoDialogAndApprovedWithoutFinalityWhenTheServerHasNoUsableAnswer) {
    struct Case {
        const char* what;
        // Runs after PointAtServer(), so a case can script the answer or replace the address
        // altogether, as the unreachable server does.
        std::function<void(PrivacyWorld&)> server;
        const char* source;
    };
    // 70 * 1024 is 71,680 characters of message, which is past the 64 KB limit of 65,536 before
    // the rest of the JSON is counted.
    const std::string big = TrackingBody(std::string(70 * 1024, 'x'));
    // The expected source splits the cases in two. A JSON object whose message is blank or absent
    // is a valid reply that asks for nothing: "no_message". A failed request, an oversized body,
    // or one of the wrong shape, including a message that isn't a string, is "no_answer".
    const Case cases[] = {
        {"blank message", [](PrivacyWorld& w) { w.AnswerTracking(TrackingBody(" \\n\\t  ")); }, "no_message"},
        {"empty message", [](PrivacyWorld& w) { w.AnswerTracking(TrackingBody("")); }, "no_message"},
        {"no message field", [](PrivacyWorld& w) { w.AnswerTracking(R"({"country_code":"JP"})"); }, "no_message"},
        {"HTML page", [](PrivacyWorld& w) { w.AnswerTracking("<html><body>Consent: %D_NAME%</body></html>"); }, "no_answer"},
        {"message not a string", [](PrivacyWorld& w) { w.AnswerTracking(R"({"message":["ask"]})"); }, "no_answer"},
        {"JSON array", [](PrivacyWorld& w) { w.AnswerTracking(R"([{"message":"ask"}])"); }, "no_answer"},
        {"server error", [](PrivacyWorld& w) { w.AnswerTracking(TrackingBody("ask"), 500); }, "no_answer"},
        {"body over 64 KB", [big](PrivacyWorld& w) { w.AnswerTracking(big); }, "no_answer"},
        {"unreachable server", [](PrivacyWorld& w) { w.PointAt("http://127.0.0.1:1"); }, "no_answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Relaunch();
        // Each case stores an approval. Left in place, it would satisfy the HasKey check of the
        // next case even if that case stored nothing.
        engine::PlayerPrefs::DeleteAll();
        world.PointAtServer();
        c.server(world);
        Launch();
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(Prefs::TrackingApproved());
        EXPECT_FALSE(Prefs::ConsentDialogShown());
        // Shows that the approval was really written, and isn't just what the getter returns when
        // there is no key.
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(Prefs::kTrackingApprovedKey));
        std::string consent = ConsentTrace();
        EXPECT_NE(consent.find(std::string("\"source\":\"") + c.source + "\""), std::string::npos) << consent;
        EXPECT_NE(consent.find("\"opt_in\":true"), std::string::npos) << consent;
        world.RunSeconds(0.5f);
        EXPECT_TRUE(AdMediationSdk::Current().hasUserConsent());
    }
}

TEST_F(ConsentFlowTest, AReleaseBuildNeverAsksOverPlainHttp) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    // The one difference in setup from the first-launch test. The server and its answer are the
    // same, yet here the flow ends with "no_answer" and no dialog.
    world.rt().application().isDevelopmentBuild = false;
    Launch();
    ASSERT_TRUE(RunToEnd());
    // The http server only saw a TLS greeting it could not read, never a request for the page.
    EXPECT_EQ(world.TrackingRequests(), 0u);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_NE(ConsentTrace().find("\"source\":\"no_answer\""), std::string::npos);
    EXPECT_FALSE(Prefs::ConsentDialogShown());
}

TEST_F(ConsentFlowTest, StalledServerIsGivenUpAfterThreeSecondsAndTheDefaultApplies) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage), 200, /*stall=*/true);
    engine::LogCapture log;
    // Taken before Launch(), so that loading the scene counts towards the measured wait.
    const double launched = world.rt().time().realtimeSinceStartup;
    Launch();
    // Counted in the run's own time (fixed 1/60 s frames): given up at 3 s, seen by the next
    // 0.1 s look.
    ASSERT_TRUE(world.RunUntil([this] { return !ConsentTrace().empty(); }, 15.0));
    const double waited = world.rt().time().realtimeSinceStartup - launched;
    EXPECT_GE(waited, 3.0);
    // The three-second limit, plus one 0.1 s polling interval, plus two frames of slack: about
    // 3.133 s in all.
    EXPECT_LE(waited, 3.0 + 0.1 + 2.0 / 60.0);
    ASSERT_TRUE(RunToEnd(15.0));
    // The held answer is let go only after the flow has ended, so it can't be what ended the wait.
    world.server.Release();
    EXPECT_TRUE(log.Contains("TimedOut"));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    ExpectEveryToolTold(true);
}

TEST_F(ConsentFlowTest, ADialogGoneBeforeAnAnswerCountsAsNoConsent) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    Launch();
    ASSERT_TRUE(WaitForDialog());
    engine::LogCapture log;
    // Destroys the whole dialog object without calling OnAgree() or OnDisagree(), so the flow has
    // to notice by itself that no answer can come any more.
    engine::Object::Destroy(Dialog()->entik());
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(log.Contains("went away before an answer"));
    // The opposite of the default for a server without an answer, which approves. Here the
    // question was on screen and nobody agreed to it.
    EXPECT_FALSE(Prefs::TrackingApproved());
    // Nobody answered, so nothing is final: the next launch asks again.
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    EXPECT_NE(ConsentTrace().find("\"source\":\"dialog_gone\""), std::string::npos) << ConsentTrace();
    ExpectEveryToolTold(false);
}

TEST_F(ConsentFlowTest, JapaneseSystemShowsJapaneseButtonLabels) {
    for (auto language : {engine::SystemLanguage::Japanese, engine::SystemLanguage::English}) {
        // Set before Relaunch(), so that the new run starts with this language.
        world.language = language;
        // No DeleteAll() is needed in this loop: the dialog is never answered, so no final answer
        // is stored and the second pass shows it again.
        world.Relaunch();
        world.PointAtServer();
        world.AnswerTracking(TrackingBody(kConsentMessage));
        Launch();
        ASSERT_TRUE(WaitForDialog());
        auto texts = Dialog()->entik()->GetComponentsInChildren<engine::RichText>();
        std::vector<std::string> labels;
        for (auto* t : texts) labels.push_back(t->text());
        bool japanese = language == engine::SystemLanguage::Japanese;
        EXPECT_EQ(labels[2], japanese ? "同意しない" : "Disagree");
        EXPECT_EQ(labels[3], japanese ? "同意する" : "Agree");
    }
}

// The server decides how long the message is; however long, it stays inside its own box, clear
// of the links and the buttons, in type no smaller than the floor.
TEST_F(ConsentFlowTest, ALongMessageIsSetSmallerToStayInsideItsBox) {
    std::string sentence = "%D_NAME% and its partners use an identifier of this device to show ads that suit you. ";
    struct Case {
        const char* what;
        std::string message;
        bool smaller;
    };
    // An empty message stands for the long text built in the loop below: nine copies of the
    // 86-character sentence, 774 characters before the placeholder is replaced.
    const Case cases[] = {{"short", kConsentMessage, false}, {"long", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = c.message;
        if (message.empty())
            for (int i = 0; i < 9; ++i) message += sentence;
        world.Relaunch();
        engine::PlayerPrefs::DeleteAll();
        world.PointAtServer();
        world.AnswerTracking(TrackingBody(message));
        Launch();
        ASSERT_TRUE(WaitForDialog());
        // Gives the dialog frames in which to be laid out before its bounds are read.
        world.rt().RunFrames(2);
        auto* label = Dialog()->entik()->GetComponentsInChildren<engine::RichText>()[0];
        ASSERT_EQ(label->name(), "Message");
        const engine::Rect box = label->GetComponent<engine::RectTransform>()->rect();
        const engine::Rect used = label->layout().bounds;
        // Text that was never laid out would have no height and could pass the box checks below,
        // so that is ruled out first.
        EXPECT_GT(used.height, 0.0f);
        EXPECT_LE(used.yMin(), box.yMax());
        // Y grows upwards, so yMin is the bottom edge, where text that is too long runs out of the
        // box. Half a unit of overshoot is tolerated here and at the top.
        EXPECT_GE(used.yMin(), box.yMin() - 0.5f) << used.height << " > " << box.height;
        EXPECT_LE(used.yMax(), box.yMax() + 0.5f);
        EXPECT_GE(label->fontSize(), Qv::QvL::DefaultDialog::kMinMessageFontSize);
        // Checks both directions: the long message must drop below 30 and the short one must not.
        // A size of 29 passes only for the long case, 30 only for the short one.
        EXPECT_EQ(label->fontSize() < 30.0f, c.smaller) << label->fontSize();
    }
}

TEST_F(ConsentFlowTest, TappingAgreeOnScreenAnswersTheDialog) {
    world.PointAtServer();
    world.AnswerTracking(TrackingBody(kConsentMessage));
    Launch();
    ASSERT_TRUE(WaitForDialog());
    // The button's corners are read below, so the dialog first gets frames to settle its layout.
    world.rt().RunFrames(2);
    engine::Button* agree = nullptr;
    for (auto* button : Dialog()->entik()->GetComponentsInChildren<engine::Button>())
        if (button->name() == "AgreeButton") agree = button;
    ASSERT_NE(agree, nullptr);
    engine::Vector3 corners[4];
    agree->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their average is the button's centre: (400, 300)
    // and (700, 360) would give a click at (550, 330).
    world.Click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_TRUE(Prefs::ConsentDialogShown());
}

TEST_F(ConsentFlowTest, AdSdkAlreadyInitialisedGetsTheFlagsAtOnceWithoutASecondInitialisation) {
    auto& ads = AdMediationSdk::Current();
    ads.InitializeSdk();
    world.RunSeconds(0.5f);
    ASSERT_TRUE(ads.IsInitialized());
    ASSERT_EQ(ads.initializationCount(), 1);
    // Deliberately the opposite of the refusal stored next. The flag can then only read false
    // later if the tool has written it.
    ads.SetHasUserConsent(true);
    Prefs::DisapproveTracking();
    // Makes the stored refusal final. Without it the flow would go and ask the server, which this
    // test never sets up.
    Prefs::ActivateConsentDialogShown();
    Launch();
    // The stored answer needs no request, and the tool finds the SDK ready: done in one frame.
    world.rt().RunFrames(1);
    EXPECT_TRUE(ads.doNotSell());
    EXPECT_FALSE(ads.hasUserConsent());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ads.initializationCount(), 1);
}

TEST_F(ConsentFlowTest, AToolThatNeverAnswersHoldsTheFlowForTenSecondsAndIsNamed) {
    AdMediationSdk::Current().set_initNeverCompletes(true);
    // With nothing to reach, the flow falls back to approval without a dialog, so the tools start
    // early and the ad tool alone decides how long it lasts.
    world.PointAt("http://127.0.0.1:1");
    engine::LogCapture log;
    Launch();
    // Stops half a second short of the ten-second limit, to show that the flow is really being
    // held.
    world.RunSeconds(9.5f);
    EXPECT_FALSE(Done());
    ASSERT_TRUE(RunToEnd());
    // Measured from the start of the run: ten seconds of holding, with one more allowed for the
    // failed request and the scene change.
    EXPECT_LE(world.rt().time().realtimeSinceStartup, 11.0);
    EXPECT_TRUE(log.Contains("MaxMaxPrivacyTrackingTool did not finish initialising within 10 s"));
    int named = 0;
    for (const auto& line : log.Lines()) named += line.find("did not finish initialising") != std::string::npos;
    // Adding up the matching lines shows that the ad tool is reported once and that no other tool
    // ran out of time.
    EXPECT_EQ(named, 1);
    // The others were told all the same.
    EXPECT_TRUE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    EXPECT_TRUE(vorro_platform::CustomEventService::Current().enabled());
}

TEST_F(ConsentFlowTest, SocialSdkHearsTheConsentOnlyOnceItHasInitialised) {
    Prefs::ApproveTracking();
    Prefs::ActivateConsentDialogShown();
    auto& social = vorro_platform::SocialSdk::Current();
    // Far longer than the ten seconds the flow waits for a tool, so the SDK is certain to be
    // uninitialised when the next scene loads.
    social.set_initDelaySeconds(30.0f);
    Launch();
    ASSERT_TRUE(RunToEnd());  // the social tool did not hold the flow
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_FALSE(social.autoLogAppEventsEnabled());
    EXPECT_EQ(social.activations(), 0);
    world.RunSeconds(31.0f);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_TRUE(social.autoLogAppEventsEnabled());
    EXPECT_EQ(social.activations(), 1);
}

// The flow leaves the consent scene after 10 s whether or not every service has started; the
// player may change the answer in the settings before a late one starts. Once started, a service
// follows the answer in force then, not the one given at launch.
TEST_F(ConsentFlowTest, AServiceThatStartsLateFollowsTheAnswerInForceWhenItStarts) {
    for (bool approvedAtLaunch : {true, false}) {
        SCOPED_TRACE(approvedAtLaunch ? "approved at launch, opted out in the settings"
                                      : "refused at launch, opted in in the settings");
        world.Relaunch();
        engine::PlayerPrefs::DeleteAll();
        if (approvedAtLaunch)
            Prefs::ApproveTracking();
        else
            Prefs::DisapproveTracking();
        Prefs::ActivateConsentDialogShown();
        auto& ads = AdMediationSdk::Current();
        auto& social = vorro_platform::SocialSdk::Current();
        // This delay and the next, 12 s and 14 s, both exceed the ten-second hold, so neither
        // service has started when the flow ends and the answer is changed.
        ads.set_initDelaySeconds(12.0f);
        social.set_initDelaySeconds(14.0f);
        Launch();
        ASSERT_TRUE(RunToEnd());
        ASSERT_FALSE(ads.IsInitialized());
        ASSERT_FALSE(social.IsInitialized());

        // The settings toggle, as a tap on it runs it.
        auto* toggle = engine::Entik::Create("TrackingToggle")->AddComponent<Qv::QvL::ApproveTrackingButton>();
        toggle->OnClick();
        const bool now = !approvedAtLaunch;
        // The checks below mean nothing unless the toggle really reversed the stored answer, so a
        // failure here ends the test.
        ASSERT_EQ(Prefs::TrackingApproved(), now);

        // The flow ends after about 10 s, so five more seconds reach about 15 s, past both start
        // delays.
        world.RunSeconds(5.0f);
        ASSERT_TRUE(ads.IsInitialized());
        ASSERT_TRUE(social.IsInitialized());
        // A service that had kept the launch answer would fail here: approved at launch gives now
        // == false, while the old answer would still read true.
        EXPECT_EQ(ads.hasUserConsent(), now);
        EXPECT_EQ(ads.doNotSell(), !now);
        EXPECT_EQ(social.autoLogAppEventsEnabled(), now);
        EXPECT_EQ(social.dataProcessingOptions(), now ? std::vector<std::string>{} : std::vector<std::string>{"LDU"});
        EXPECT_EQ(social.activations(), 1);
    }
}

TEST_F(ConsentFlowTest, TheFirstControllerOfARunStaysRegistered) {
    // Marks the answer as final so that the flow runs through without a dialog or a request; which
    // answer it is doesn't matter here.
    Prefs::ActivateConsentDialogShown();
    Launch();
    ASSERT_TRUE(RunToEnd());
    auto* controller = Qv::QvL::PrivacyTrackingConsent::Controller();
    ASSERT_NE(controller, nullptr);
    // Held in a variable so that the second controller still exists while the checks below confirm
    // that it didn't displace the first.
    auto second = Qv::QvL::PrivacyTrackingConsent::Create({}, nullptr, nullptr);
    EXPECT_FALSE(second->isRegistered());
    EXPECT_EQ(Qv::QvL::PrivacyTrackingConsent::Controller(), controller);
    // Controller() returns a more general type. The cast is valid because the controller
    // registered by the consent scene is a PrivacyTrackingConsent.
    auto* registered = static_cast<Qv::QvL::PrivacyTrackingConsent*>(controller);
    EXPECT_EQ(registered->tools().size(), 5u);
    // A new run starts without one.
    world.Relaunch();
    // If the old registration outlived the run, the next launch's own controller would be turned
    // away just as the second one was above.
    EXPECT_EQ(Qv::QvL::PrivacyTrackingConsent::Controller(), nullptr);
}

}  // namespace
}  // namespace vorro_test
