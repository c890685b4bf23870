// The stored answer, the developer information and the server's answer.
#include <gtest/gtest.h>

#include "PrivacyWorld.h"
#include "engine/assets/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "game/privacy/PrivacyTrackingDeveloperInfo.h"
#include "game/privacy/WhiteSpace.h"

using Prefs = Qv::PTT::PrivacyTrackingConsentPrefs;
using Qv::PTT::PrivacyTrackingDeveloperInfo;
using TrackingResponse = Qv::QvL::PrivacyTrackingConsent::TrackingResponse;

namespace vorro_test {
namespace {

// Relaunch builds a new runtime on the same data folder, so values read after it must have come
// from storage.
TEST(PrivacyTrackingConsentPrefsTest, DefaultsThenEachWriteSurvivesARelaunch) {
    PrivacyWorld world;
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_FALSE(Prefs::ConsentDialogShown());
    // Reading the default must not store it, otherwise an unanswered player would look like one
    // who agreed.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Prefs::kTrackingApprovedKey));

    Prefs::DisapproveTracking();
    world.Relaunch();
    EXPECT_FALSE(Prefs::TrackingApproved());
    // The fallback of -1 separates a stored 0 from a missing key, which would also not read as 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Prefs::kTrackingApprovedKey, -1), 0);
    EXPECT_FALSE(Prefs::ConsentDialogShown());

    // Both keys are written before a single relaunch, which shows that neither write displaces the
    // other.
    Prefs::ActivateConsentDialogShown();
    Prefs::ApproveTracking();
    world.Relaunch();
    EXPECT_TRUE(Prefs::TrackingApproved());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Prefs::kConsentDialogShownKey, -1), 1);
    EXPECT_TRUE(Prefs::ConsentDialogShown());
}

// A missing key means approved, but a present key with any value other than 1, here 2, means
// refused. The fallback therefore applies only to absence.
TEST(PrivacyTrackingConsentPrefsTest, OnlyTheValueOneCountsAsApprovedOrShown) {
    PrivacyWorld world;
    engine::PlayerPrefs::SetInt(Prefs::kTrackingApprovedKey, 2);
    engine::PlayerPrefs::SetInt(Prefs::kConsentDialogShownKey, 2);
    EXPECT_FALSE(Prefs::TrackingApproved());
    EXPECT_FALSE(Prefs::ConsentDialogShown());
}

TEST(PrivacyTrackingDeveloperInfoTest, TrackingUrlVariesOnlyItsQuery) {
    PrivacyWorld world;
    PrivacyTrackingDeveloperInfo info("Dev", "tracking.example.com", "https://p", "https://t");
    std::string url = info.TrackingUrl();
    const std::string prefix = "https://tracking.example.com/apps/tracking/?nocache=";
    // rfind with position 0 matches only at the start, so this is a prefix test that doesn't
    // search the rest of the string.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    std::string ms = url.substr(prefix.size());
    ASSERT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
    // The digit check above keeps stoi from meeting text it cannot parse. The accepted range is 0
    // to 999.
    EXPECT_LE(std::stoi(ms), 999);
}

TEST(PrivacyTrackingDeveloperInfoTest, PlainHttpOnlyInDevelopmentBuilds) {
    PrivacyWorld world;
    PrivacyTrackingDeveloperInfo info("Dev", "127.0.0.1:8765", "", "");
    info.set_TrackingScheme("http");
    EXPECT_EQ(info.TrackingUrl().rfind("http://127.0.0.1:8765/apps/tracking/", 0), 0u);
    // The same object is asked again with its scheme still set to http, so the build flag must be
    // consulted on each call and not when the scheme is set.
    world.rt().application().isDevelopmentBuild = false;
    engine::LogCapture log;
    EXPECT_EQ(info.TrackingUrl().rfind("https://127.0.0.1:8765/apps/tracking/", 0), 0u);
    EXPECT_TRUE(log.Contains("https in release builds"));
}

TEST(PrivacyTrackingDeveloperInfoTest, ADomainThatIsNotAHostGivesNoAddress) {
    PrivacyWorld world;
    // In turn: an empty domain, one carrying a path and query, one with a user part, one with a
    // space, and one starting with a hyphen. Each would give a malformed address or one that leads
    // somewhere other than the tracking path of a plain host.
    for (const char* domain : {"", "evil.example/steal?x=", "user@evil.example", "a b", "-x"}) {
        PrivacyTrackingDeveloperInfo info("Dev", domain, "", "");
        engine::LogCapture log;
        EXPECT_EQ(info.TrackingUrl(), "") << domain;
        // The capture is created anew for each domain, so the count of one means a single report
        // per refused call.
        EXPECT_EQ(log.Lines().size(), 1u) << domain;
    }
}

TEST(PrivacyTrackingDeveloperInfoTest, PlaceholdersAreReplacedEverywhereInOrder) {
    PrivacyTrackingDeveloperInfo info("ACME %P_LINK%", "h", "https://acme.example/privacy", "https://acme.example/terms");
    EXPECT_EQ(info.ApplyDeveloperInfoToDialogFormatText("%D_NAME%: %T_LINK% | %P_LINK% | %D_NAME% %X%"),
              "ACME https://acme.example/privacy: https://acme.example/terms | https://acme.example/privacy | ACME "
              "https://acme.example/privacy %X%");
    EXPECT_EQ(info.ApplyDeveloperInfoToDialogFormatText("no placeholders"), "no placeholders");
}

// The constructor takes the privacy address before the terms address, while the text shows terms
// first, so swapped arguments would show up here.
TEST(PrivacyTrackingDeveloperInfoTest, DeveloperLinksTextHasTheNameInBoldAndTermsFirst) {
    PrivacyTrackingDeveloperInfo info("ACME", "h", "https://acme.example/privacy", "https://acme.example/terms");
    EXPECT_EQ(info.GetDeveloperLinksText(),
              "<line-height=110%><b>ACME</b><size=80%>\n<link=https://acme.example/terms><#0000FF><u>Terms of "
              "Service</u></link>\n<link=https://acme.example/privacy><#0000FF><u>Privacy Policy</u></link><#000>");
}

TEST(PrivacyTrackingDeveloperInfoTest, TheShippedAssetLoadsByNameAndTheServerCanBeMoved) {
    PrivacyWorld world;
    auto info = engine::Resources::Load<PrivacyTrackingDeveloperInfo>("Privacy/DeveloperInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->Name().empty());
    EXPECT_EQ(info->TrackingScheme(), "https");
    EXPECT_EQ(info->PrivacyPolicyUrl().rfind("https://", 0), 0u);
    EXPECT_EQ(info->TermsOfServiceUrl().rfind("https://", 0), 0u);

    // The override is set before the relaunch, so the second load happens in a launch that has it
    // from the start. The base is split into scheme and domain, and its trailing slash is dropped.
    world.PointAt("http://127.0.0.1:9000/");
    world.Relaunch();
    auto moved = engine::Resources::Load<PrivacyTrackingDeveloperInfo>("Privacy/DeveloperInfo");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Domain(), "127.0.0.1:9000");
    EXPECT_EQ(moved->TrackingUrl().rfind("http://127.0.0.1:9000/apps/tracking/?nocache=", 0), 0u);
}

TEST(PrivacyTrackingDeveloperInfoTest, BadFieldsAreReportedAndSkipped) {
    engine::LogCapture log;
    auto info = PrivacyTrackingDeveloperInfo::FromJson(
        R"({"_name": 3, "_domain": "h.example", "_colour": "red", "_trackingScheme": "ftp"})", "test");
    EXPECT_EQ(info->Name(), "");
    EXPECT_EQ(info->Domain(), "h.example");
    EXPECT_EQ(info->TrackingScheme(), "https");
    // One line each for the name of the wrong type, the unknown _colour field and the unsupported
    // scheme. The valid domain is kept, and the scheme falls back to https.
    EXPECT_EQ(log.Lines().size(), 3u);
    // Valid JSON that is not an object still yields an info object with empty fields, not null, so
    // the caller can use the result without a null check.
    auto none = PrivacyTrackingDeveloperInfo::FromJson("[1,2]", "test");
    EXPECT_EQ(none->Domain(), "");
}

TEST(TrackingResponseTest, HasMessageIgnoresWhiteSpace) {
    struct Case {
        const char* message;
        bool has;
    };
    // Full-width (U+3000) and no-break (U+00A0) spaces are white space too: a server writing
    // Japanese may pad with them.
    for (auto c : {Case{"", false}, Case{" ", false}, Case{" \t\r\n\f\v", false}, Case{"\u3000", false},
                   Case{" \u00a0\u3000\u2028\n", false}, Case{"x", true}, Case{"  Please choose  ", true},
                   Case{"\u3000同意\u3000", true}, Case{"\u3001", true}}) {
        TrackingResponse r;
        r.message = c.message;
        EXPECT_EQ(r.HasMessage(), c.has) << "[" << c.message << "]";
    }
}

TEST(WhiteSpaceTest, BrokenUtf8CountsAsContent) {
    using Qv::PTT::WhiteSpace;
    // Whole multi-byte spaces pass first, which shows that the failures below come from the damage
    // and not from the characters.
    EXPECT_TRUE(WhiteSpace::IsBlank("\u3000\u2003\u00a0"));
    // A full-width space cut after two bytes, the same with an ASCII space as its third byte, a
    // lone continuation byte, a byte that UTF-8 never uses, and a real space followed by half a
    // no-break space.
    for (const char* text : {"\xe3\x80", "\xe3\x80\x20", "\x80", "\xff", " \xc2"})
        EXPECT_FALSE(WhiteSpace::IsBlank(text)) << text;
}

TEST(TrackingResponseTest, OnlyAJsonObjectOfStringsIsAnAnswer) {
    auto full = TrackingResponse::Parse(
        R"({"country_code":"DE","state_name":"Berlin","city_name":"Berlin","postal_code":"10115","message":"ask"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->country_code, "DE");
    EXPECT_EQ(full->postal_code, "10115");
    EXPECT_EQ(full->message, "ask");

    // Absent fields stay empty and unknown ones are ignored whatever their type, so a server may
    // add fields freely.
    auto missing = TrackingResponse::Parse(R"({"country_code":"JP","extra":{"a":1}})");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->HasMessage());
    // Null is treated like an absent message, unlike the number and the array below, which reject
    // the whole answer.
    auto nullMessage = TrackingResponse::Parse(R"({"message":null})");
    ASSERT_TRUE(nullMessage);
    EXPECT_FALSE(nullMessage->HasMessage());

    // One known field of the wrong type is enough to refuse everything: the numeric postal_code
    // fails even though its message is fine. The last body is cut off before its closing brace.
    for (const char* body : {"", "<html><body>hi</body></html>", "[]", "\"message\"", "42", R"({"message": 1})",
                             R"({"message": ["a"]})", R"({"postal_code": 10115, "message": "ask"})",
                             R"({"message":"ask")"})
        EXPECT_FALSE(TrackingResponse::Parse(body)) << body;
}

}  // namespace
}  // namespace vorro_test
