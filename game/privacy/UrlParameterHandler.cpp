/*
 * Turns the query of the link that opened the app into a stored consent answer. A return from the
 * background leads to CheckUrlParameter, which takes the pending text, splits it into key and
 * value pairs and writes the stored preference. The consent controller is called as well once the
 * privacy tools have had their first decision.
 */
#include "game/privacy/UrlParameterHandler.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/privacy/AndroidUrlParameterHandler.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "game/privacy/PrivacyTrackingRuntimeState.h"
#include "game/privacy/WhiteSpace.h"

namespace Qv::PTT {
namespace {

// Empty pieces are kept, so an empty text gives one empty part and "a==b" gives three.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

void UrlParameterHandler::Awake() { engine::DontDestroyOnLoad(entik()); }

void UrlParameterHandler::OnApplicationPause(bool paused) {
    if (!paused) CheckUrlParameter();
}

std::map<std::string, std::string> UrlParameterHandler::ParseQuery(const std::string& parameter) {
    std::map<std::string, std::string> entries;
    for (const auto& piece : Split(parameter, '&')) {
        auto parts = Split(piece, '=');
        // "optout=1" has two parts and counts; "optout" (one) and "optout=1=2" (three) are
        // skipped. "optout=" also has two, with an empty value, and so ends as an opt in.
        if (parts.size() == 2) entries[parts[0]] = parts[1];
    }
    return entries;
}

void UrlParameterHandler::CheckUrlParameter() {
    std::string parameter = AndroidUrlParameterHandler::GetUrlParameter();
    if (WhiteSpace::IsBlank(parameter)) return;
    // Cleared before parsing, so a link without "optout" is used up too.
    AndroidUrlParameterHandler::ClearUrlParameter();
    engine::Log::Info("#QvL: URLスキーム起動 : " + parameter);
    auto entries = ParseQuery(parameter);
    auto optout = entries.find("optout");
    if (optout == entries.end()) return;
    bool optOut = optout->second == "1";
    if (optOut) {
        engine::Log::Info("#QvL: Optout");
        PrivacyTrackingConsentPrefs::DisapproveTracking();
    } else {
        engine::Log::Info("#QvL: Optin");
        PrivacyTrackingConsentPrefs::ApproveTracking();
    }
    PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
    engine::Trace::Write("consent_link", {{"opt_in", !optOut}});
    auto* controller = QvL::PrivacyTrackingConsent::Controller();
    if (controller && QvL::PrivacyTrackingRuntimeState::Current().toolsInformed) {
        if (optOut)
            controller->OptOut();
        else
            controller->OptIn();
    }
}

}  // namespace Qv::PTT
