// The opt-out link: what a launching link's query stores, and that the launcher reads it
// before it decides.
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "game/privacy/AndroidUrlParameterHandler.h"
#include "game/privacy/ApproveTrackingButton.h"
#include "game/privacy/UrlParameterHandler.h"
#include "platform/analytics/DesignEventService.h"

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;
using Qv::PTT::AndroidUrlParameterHandler;
using Qv::PTT::UrlParameterHandler;

namespace vorro_test {
namespace {

// Checks how a link's query becomes a stored consent answer, first on the handler alone and then
// through the shipped consent scene. SetLaunchLinkQuery supplies the query, CheckUrlParameter or a
// return from the background makes the handler read it, and the result is read back from Prefs,
// the log and the services. The query has to be set before the step that reads it. The launch
// tests wait for the scene "Next", which shows that the consent scene has finished.
struct LinkCase {
    const char* query;
    bool changes;       // the stored values change (and become final)
    // Rows that change nothing expect true, because a fresh data folder reads as approved.
    bool approved;      // the stored answer afterwards
    const char* log;    // the decision's log line, if any
};
// Names the case by its query in test listings (not by the bytes of the struct).
void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.query << '"'; }

// Each case gets its own world and so an empty data folder; an answer stored by one query cannot
// reach the next.
class UrlParameterHandlerTest : public ::testing::TestWithParam<LinkCase> {
protected:
    PrivacyWorld world;
};

TEST_P(UrlParameterHandlerTest, QueryDecidesWhatIsStored) {
    const auto& c = GetParam();
    engine::SceneManager::CreateScene("Links");
    AndroidUrlParameterHandler::SetLaunchLinkQuery(c.query);
    auto* handler = engine::Entik::Create("UrlParameterHandler")->AddComponent<UrlParameterHandler>();
    // Capturing starts after the component is added, so the line count below covers the explicit
    // check alone.
    engine::LogCapture log;
    handler->CheckUrlParameter();
    EXPECT_EQ(Prefs::ConsentDialogShown(), c.changes);
    EXPECT_EQ(Prefs::TrackingApproved(), c.approved);
    // Knows only spaces and tabs, which is enough for the queries in this table; full-width spaces
    // have their own test below.
    bool blank = std::string(c.query).find_first_not_of(" \t") == std::string::npos;
    EXPECT_EQ(log.Contains(std::string("#QvL: URLスキーム起動 : ") + c.query), !blank);
    EXPECT_EQ(log.Contains("#QvL: Optout"), std::string(c.log) == "#QvL: Optout");
    EXPECT_EQ(log.Contains("#QvL: Optin"), std::string(c.log) == "#QvL: Optin");
    // One line for a link that was read and one more for a decision: "optout=0" gives 2,
    // "utm_source=web" gives 1, and three plain spaces give 0.
    EXPECT_EQ(log.Lines().size(), (blank ? 0u : 1u) + (*c.log ? 1u : 0u));
}

// Only the value 1 opts out; "optout=" and "optout=yes" both opt in. With a repeated key the last
// one wins, so "optout=1&optout=0" opts in. In "a=b=c&optout" the pieces have three parts and one
// part, so neither counts and nothing is stored.
INSTANTIATE_TEST_SUITE_P(Links, UrlParameterHandlerTest,
                         ::testing::Values(LinkCase{"optout=1&utm_source=web", true, false, "#QvL: Optout"},
                                           LinkCase{"utm_source=web&optout=1", true, false, "#QvL: Optout"},
                                           LinkCase{"optout=0", true, true, "#QvL: Optin"},
                                           LinkCase{"optout=", true, true, "#QvL: Optin"},
                                           LinkCase{"optout=yes", true, true, "#QvL: Optin"},
                                           LinkCase{"optout=1&optout=0", true, true, "#QvL: Optin"},
                                           LinkCase{"a=b=c&optout", false, true, ""},
                                           LinkCase{"optout=1=1", false, true, ""},
                                           LinkCase{"utm_source=web", false, true, ""},
                                           LinkCase{"", false, true, ""},
                                           LinkCase{"   ", false, true, ""}));

// U+3000 is the full-width space, so blankness here takes more than a test for ASCII spaces. Such
// a query must not even write the line that announces a link.
TEST(UrlParameterHandlerBlankTest, AQueryOfFullWidthSpacesIsNoLink) {
    PrivacyWorld world;
    engine::SceneManager::CreateScene("Links");
    AndroidUrlParameterHandler::SetLaunchLinkQuery("\u3000 \u3000");
    auto* handler = engine::Entik::Create("UrlParameterHandler")->AddComponent<UrlParameterHandler>();
    engine::LogCapture log;
    handler->CheckUrlParameter();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Prefs::ConsentDialogShown());
}

TEST(UrlParameterHandlerParseTest, PiecesOfExactlyTwoPartsCount) {
    // The empty piece, "d=2=3" and "e" are dropped for not having exactly two parts. "b=" and "=c"
    // stay, since an empty value or key still counts as a part, and the later "a=4" replaces
    // "a=1".
    auto entries = UrlParameterHandler::ParseQuery("a=1&&b=&=c&d=2=3&e&a=4");
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a", "4"}, {"b", ""}, {"", "c"}}));
}

TEST(UrlParameterHandlerLaunchTest, AnOptOutLinkAtFirstLaunchDecidesThatLaunchWithoutAsking) {
    PrivacyWorld world;
    world.PointAtServer();
    // A consent message is ready on the server, so the zero requests checked below show that the
    // link settled the launch before anything was asked.
    world.AnswerTracking(TrackingBody(kConsentMessage));
    AndroidUrlParameterHandler::SetLaunchLinkQuery("optout=1");
    ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetSceneByName("Next") != nullptr; }));
    EXPECT_EQ(world.TrackingRequests(), 0u);
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_TRUE(Prefs::ConsentDialogShown());
    EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    // The handler outlives the consent scene and looks again on every return from the background.
    auto* handler = engine::Entik::FindObjectOfType<UrlParameterHandler>();
    ASSERT_NE(handler, nullptr);
    AndroidUrlParameterHandler::SetLaunchLinkQuery("optout=0");
    engine::Application::SetPaused(true);
    // Pausing alone reads nothing. The new query takes effect inside SetPaused(false), as no frame
    // runs between that call and the check after it.
    EXPECT_FALSE(Prefs::TrackingApproved());
    engine::Application::SetPaused(false);
    EXPECT_TRUE(Prefs::TrackingApproved());
    // The services were told already, so a link that comes later tells them at once.
    EXPECT_TRUE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    EXPECT_TRUE(vorro_platform::AdMediationSdk::Current().hasUserConsent());
}

// A link's answer counts once, when the link comes: an opt-out made in the settings afterwards
// holds through every return from the background, and at the next launch.
TEST(UrlParameterHandlerLaunchTest, AnOldLinkNeverUndoesALaterSettingsOptOut) {
    PrivacyWorld world;
    world.PointAt("http://127.0.0.1:1");
    AndroidUrlParameterHandler::SetLaunchLinkQuery("optout=0");
    ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetSceneByName("Next") != nullptr; }));
    ASSERT_TRUE(Prefs::TrackingApproved());
    ASSERT_TRUE(Prefs::ConsentDialogShown());

    // The "Next" scene of these tests is empty and has no settings panel, so the toggle is built
    // here and clicked directly.
    auto* toggle = engine::Entik::Create("TrackingToggle")->AddComponent<Qv::QvL::ApproveTrackingButton>();
    toggle->OnClick();
    ASSERT_FALSE(Prefs::TrackingApproved());
    // Several rounds, because a handler that took the old "optout=0" again on any of the returns
    // would turn tracking back on.
    for (int resume = 1; resume <= 3; ++resume) {
        SCOPED_TRACE(resume);
        engine::Application::SetPaused(true);
        world.rt().RunFrames(1);
        engine::Application::SetPaused(false);
        world.rt().RunFrames(1);
        EXPECT_FALSE(Prefs::TrackingApproved());
        EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
        EXPECT_FALSE(vorro_platform::AdMediationSdk::Current().hasUserConsent());
    }

    // The data folder survives the relaunch and no new link is set, so the stored opt-out has to
    // carry this launch.
    world.Relaunch();
    ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetSceneByName("Next") != nullptr; }));
    // 30 frames, longer than the ad SDK's 0.2 s initialisation delay, so the services are checked
    // after they had time to start.
    world.RunSeconds(0.5f);
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    EXPECT_FALSE(vorro_platform::AdMediationSdk::Current().hasUserConsent());
}

// A link that comes while the tracking-status request is out is the player's answer; the
// request's default, arriving later, does not replace it.
TEST(UrlParameterHandlerLaunchTest, ALinkThatComesDuringTheStatusRequestDecidesTheLaunch) {
    PrivacyWorld world;
    world.PointAtServer();
    // The stalled reply is held until Release(), which keeps the request open for as long as the
    // link needs to arrive.
    world.AnswerTracking(TrackingBody(""), 200, /*stall=*/true);
    ASSERT_TRUE(world.rt().LoadSceneNow("Consent"));
    // Waits until the server has seen the request; a link set earlier could be read before the
    // request went out, and that is a different case.
    ASSERT_TRUE(world.RunUntil([&] { return world.TrackingRequests() == 1; }));
    AndroidUrlParameterHandler::SetLaunchLinkQuery("optout=1");
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetSceneByName("Next") != nullptr; }));
    // Released only after "Next" is there, so the held reply cannot be what moved the launch on.
    // The half second run below then gives a late reply the chance to disturb the stored opt-out
    // or the services.
    world.server.Release();
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_TRUE(Prefs::ConsentDialogShown());
    world.RunSeconds(0.5f);
    EXPECT_FALSE(vorro_platform::DesignEventService::Current().eventSubmissionEnabled());
    EXPECT_FALSE(vorro_platform::AdMediationSdk::Current().hasUserConsent());
}

}  // namespace
}  // namespace vorro_test
