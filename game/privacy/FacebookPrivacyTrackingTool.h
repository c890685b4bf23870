#pragma once
// The social SDK's switch: automatic app-event logging and its ad network's data-processing
// options. Init does not wait for the SDK; the consent reaches it once it has initialised.
#include <memory>

#include "game/privacy/IPrivacyTrackingTool.h"

namespace Qv::PTT {

class FacebookPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "FacebookPrivacyTrackingTool"; }

private:
    // OptIn or OptOut, then the app-activation report.
    static void Opt(bool isOptIn);
    static void ApplyOptIn();
    static void ApplyOptOut();

    // The decision in force: Init's, then each OptIn or OptOut. The SDK may report its start-up
    // after the player has changed the answer; it then gets this one, not the one Init was given.
    // Shared with the start-up callback, which may outlive the tool.
    std::shared_ptr<bool> _optIn = std::make_shared<bool>(true);
};

}  // namespace Qv::PTT
