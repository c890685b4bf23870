#include "game/privacy/PrivacyTrackingConsent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/net/WebRequest.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"
#include "game/privacy/PrivacyTrackingRuntimeState.h"
#include "game/privacy/WhiteSpace.h"

using Qv::PTT::PrivacyTrackingConsentPrefs;

namespace Qv::QvL {

// ---- TrackingResponse ----------------------------------------------------------------------

bool PrivacyTrackingConsent::TrackingResponse::HasMessage() const { return !PTT::WhiteSpace::IsBlank(message); }

// A missing or null field keeps its empty string, while a field of another type rejects the whole
// answer. So {"message": null} parses and leads to no_message, but {"message": 5} gives nothing
// and leads to no_answer; unknown keys are ignored.
std::optional<PrivacyTrackingConsent::TrackingResponse> PrivacyTrackingConsent::TrackingResponse::Parse(
    const std::string& body) {
    // With false as the third argument, bad JSON gives a discarded value instead of an exception.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    TrackingResponse response;
    std::pair<const char*, std::string*> fields[] = {{"country_code", &response.country_code},
                                                     {"state_name", &response.state_name},
                                                     {"city_name", &response.city_name},
                                                     {"postal_code", &response.postal_code},
                                                     {"message", &response.message}};
    for (auto& [key, field] : fields) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return response;
}

// ---- The controller --------------------------------------------------------------------------

std::shared_ptr<PrivacyTrackingConsent> PrivacyTrackingConsent::Create(
    Tools tools, std::shared_ptr<PTT::PrivacyTrackingDeveloperInfo> developerInfo,
    engine::Ref<engine::Entik> dialogTemplate) {
    std::shared_ptr<PrivacyTrackingConsent> consent(new PrivacyTrackingConsent());
    auto& state = PrivacyTrackingRuntimeState::Current();
    // The controller returned here has no tools, no developer information and no presenter, so the
    // code below must check both pointers before it uses them.
    if (state.controller) return consent;
    consent->_privacyTrackingTools = std::move(tools);
    consent->_developerInfo = std::move(developerInfo);
    consent->_dialogPresenter = std::make_unique<ConsentDialogPresenter>(dialogTemplate);
    consent->registered_ = true;
    state.controller = consent;
    return consent;
}

// Null until the first Create of the run, so a caller must check it.
IPrivacyTrackingConsent* PrivacyTrackingConsent::Controller() {
    return PrivacyTrackingRuntimeState::Current().controller.get();
}

// Reaches the tools only; the stored decision is not changed here.
void PrivacyTrackingConsent::OptIn() {
    for (auto& tool : _privacyTrackingTools) tool->OptIn();
}

void PrivacyTrackingConsent::OptOut() {
    for (auto& tool : _privacyTrackingTools) tool->OptOut();
}

// A stored decision wins; else the server's answer (with the dialog where it asks for one);
// else the default. Only an answered dialog, or a message with the app-tracking prompt answered,
// makes the decision final; a message that no dialog answered opts out for the run.
engine::Task<void> PrivacyTrackingConsent::Initialize(engine::Ref<engine::Component> runner, bool hasOptInDefaultValue,
                                                      bool optInDefaultValue) {
    bool optIn = optInDefaultValue;
    const char* source = "default";
    if (PrivacyTrackingConsentPrefs::ConsentDialogShown()) {
        optIn = PrivacyTrackingConsentPrefs::TrackingApproved();
        source = "stored";
    } else {
        std::optional<TrackingResponse> response = co_await RequestTrackingStatus();
        if (PrivacyTrackingConsentPrefs::ConsentDialogShown()) {
            // A link answered while the request was out; the player's answer stands.
            optIn = PrivacyTrackingConsentPrefs::TrackingApproved();
            source = "link";
        } else if (!response) {
            source = "no_answer";
        } else if (!response->HasMessage()) {
            source = "no_message";
        } else if (hasOptInDefaultValue) {
            PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
            source = "app_tracking_prompt";
        } else if (!_dialogPresenter || !_dialogPresenter->CanShowDialog()) {
            // The server asks for consent and nobody could be asked: that is no consent. As with a
            // dialog gone unanswered, the run opts out and nothing is final.
            engine::Log::Error(
                "#QvL: the consent dialog template is missing; tracking stays off for this run and the server is "
                "asked again next launch");
            optIn = false;
            source = "no_dialog";
        } else {
            std::string text = response->message;
            std::string developerText;
            if (_developerInfo) {
                text = _developerInfo->ApplyDeveloperInfoToDialogFormatText(text);
                developerText = _developerInfo->GetDeveloperLinksText();
            }
            optIn = co_await _dialogPresenter->ShowDialog(std::move(text), std::move(developerText));
            // Only the player's answer is final; a dialog gone unanswered leaves the question open.
            if (_dialogPresenter->lastDialogAnswered()) {
                PrivacyTrackingConsentPrefs::ActivateConsentDialogShown();
                source = "dialog";
            } else {
                source = "dialog_gone";
            }
        }
        if (optIn)
            PrivacyTrackingConsentPrefs::ApproveTracking();
        else
            PrivacyTrackingConsentPrefs::DisapproveTracking();
    }
    if (registered_) PrivacyTrackingRuntimeState::Current().toolsInformed = true;
    engine::Log::Info(std::string("#QvL: tracking ") + (optIn ? "opt in" : "opt out") + " (" + source + ")");
    engine::Trace::Write("consent", {{"opt_in", optIn}, {"source", source}});
    co_await InitTools(runner, optIn);
}

engine::Task<std::optional<PrivacyTrackingConsent::TrackingResponse>> PrivacyTrackingConsent::RequestTrackingStatus() {
    std::string url = _developerInfo ? _developerInfo->TrackingUrl() : std::string();
    if (url.empty()) {
        engine::Log::Warning("#QvL: no tracking server is set; the default applies");
        co_return std::nullopt;
    }
    auto request = engine::WebRequest::Get(url);
    // The wait below gives up at the time-out, on the clock the rest of the game waits by (the
    // wall clock in play, frame time in a fixed-step run); the transfer's own limit is a backstop.
    request->set_timeoutMs((TrackingRequestTimeOutSec + RequestTimeOutBackstopSec) * 1000);
    request->set_maxBodyBytes(MaxResponseBytes);
    // A release build never lets a redirect take the request down to plain http.
    request->set_httpsOnly(!engine::Application::isDevelopmentBuild());
    request->Send();
    const double sent = engine::Time::realtimeSinceStartup();
    while (!request->isDone()) {
        if (engine::Time::realtimeSinceStartup() - sent >= TrackingRequestTimeOutSec) {
            request->Abort();
            engine::Log::Info("#QvL: the tracking status request failed (TimedOut after " +
                              std::to_string(TrackingRequestTimeOutSec) + " s); the default applies");
            co_return std::nullopt;
        }
        co_await engine::WaitForSecondsRealtime{RequestPollingSec};
    }
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Info("#QvL: the tracking status request failed (" +
                          std::string(engine::WebRequest::ResultName(request->result())) + " " + request->error() +
                          "); the default applies");
        co_return std::nullopt;
    }
    auto response = TrackingResponse::Parse(request->text());
    if (!response) engine::Log::Warning("#QvL: the tracking status answer is not the expected JSON; the default applies");
    co_return response;
}

// Every tool's Init is started before any is waited for; they then get a bounded time so that
// one service that never answers cannot keep the game in the consent scene.
engine::Task<void> PrivacyTrackingConsent::InitTools(engine::Ref<engine::Component> runner, bool optIn) {
    // The component may have been destroyed while the request or the dialog was waited for.
    if (!runner) {
        engine::Log::Error("#QvL: the consent scene's component is gone; the privacy tools were not initialised");
        co_return;
    }
    std::vector<engine::RoutineHandle> inits;
    for (auto& tool : _privacyTrackingTools) {
        engine::Trace::Write("privacy_tool", {{"tool", tool->ToolName()}, {"opt_in", optIn}});
        // Handles are kept in tool order, so inits[i] belongs to _privacyTrackingTools[i] below. A
        // tool that never waits is already finished when StartCoroutine returns.
        inits.push_back(runner->StartCoroutine(tool->Init(optIn)));
    }
    auto anyRunning = [&inits] {
        for (auto& init : inits)
            if (init.IsRunning()) return true;
        return false;
    };
    // Measured in real time with a check about every 0.1 s: tools done after 2 s release the flow
    // at the next check, and a stuck one holds it for about 10 s.
    double started = engine::Time::realtimeSinceStartup();
    while (anyRunning() && engine::Time::realtimeSinceStartup() - started < ToolsInitTimeOutSec)
        co_await engine::WaitForSecondsRealtime{RequestPollingSec};
    for (size_t i = 0; i < inits.size(); ++i) {
        // A late tool is only reported, not stopped, so its routine may still finish afterwards.
        if (!inits[i].IsRunning()) continue;
        const char* name = _privacyTrackingTools[i]->ToolName();
        engine::Log::Warning(std::string("#QvL: ") + name + " did not finish initialising within 10 s; going on without it");
        engine::Trace::Write("privacy_tool_timeout", {{"tool", name}});
    }
}

}  // namespace Qv::QvL
