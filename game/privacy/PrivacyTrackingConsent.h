#pragma once
// The consent controller: decides opt in or out (stored answer, else the tracking-status
// server and the consent dialog, else the default), stores the decision and hands it to every
// privacy tool. The first one created in a run becomes `Controller()` and stays for the run,
// so the settings toggle can reach the tools later.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/privacy/ConsentDialogPresenter.h"
#include "game/privacy/IPrivacyTrackingConsent.h"
#include "game/privacy/IPrivacyTrackingTool.h"
#include "game/privacy/PrivacyTrackingDeveloperInfo.h"

namespace engine {
class Component;
class Entik;
}  // namespace engine

namespace Qv::QvL {

class PrivacyTrackingConsent : public IPrivacyTrackingConsent {
public:
    using Tools = std::vector<std::shared_ptr<PTT::IPrivacyTrackingTool>>;

    // The tracking-status server's answer; only `message` is used.
    struct TrackingResponse {
        std::string country_code;
        std::string state_name;
        std::string city_name;
        std::string postal_code;
        std::string message;

        // The message, trimmed of white space, is not empty.
        bool HasMessage() const;
        // A JSON object whose present fields are strings; anything else is no answer.
        static std::optional<TrackingResponse> Parse(const std::string& body);
    };

    static constexpr int TrackingRequestTimeOutSec = 3;
    // The transfer's own limit lies this much beyond the time-out, so that the game's wait is
    // what gives up.
    static constexpr int RequestTimeOutBackstopSec = 5;
    static constexpr float RequestPollingSec = 0.1f;
    // A larger answer is no answer.
    static constexpr size_t MaxResponseBytes = 64 * 1024;
    // The tools get this long (real seconds) to initialise; the flow then goes on without the rest.
    static constexpr float ToolsInitTimeOutSec = 10.0f;

    // The first instance of a run stores its arguments and becomes Controller(); a later one
    // stays empty (it informs no tools) and is not registered.
    static std::shared_ptr<PrivacyTrackingConsent> Create(Tools tools,
                                                          std::shared_ptr<PTT::PrivacyTrackingDeveloperInfo> developerInfo,
                                                          engine::Ref<engine::Entik> dialogTemplate);
    static IPrivacyTrackingConsent* Controller();

    // Decides, stores and informs the tools (see the .cpp). The tools' Init routines run on
    // `runner`, all started before any is awaited.
    engine::Task<void> Initialize(engine::Ref<engine::Component> runner, bool hasOptInDefaultValue,
                                  bool optInDefaultValue);

    void OptIn() override;
    void OptOut() override;

    const Tools& tools() const { return _privacyTrackingTools; }
    bool isRegistered() const { return registered_; }

private:
    PrivacyTrackingConsent() = default;

    // The server's answer, or nothing when the request failed, timed out or was not understood.
    engine::Task<std::optional<TrackingResponse>> RequestTrackingStatus();
    engine::Task<void> InitTools(engine::Ref<engine::Component> runner, bool optIn);

    Tools _privacyTrackingTools;
    std::unique_ptr<ConsentDialogPresenter> _dialogPresenter;
    std::shared_ptr<PTT::PrivacyTrackingDeveloperInfo> _developerInfo;
    bool registered_ = false;
};

}  // namespace Qv::QvL
