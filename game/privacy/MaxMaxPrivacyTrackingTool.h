#pragma once
// The ad mediation SDK's switch. Init starts the SDK (key, initialisation) and passes the
// consent flags once it has initialised; it ends only then.
#include <memory>

#include "game/privacy/IPrivacyTrackingTool.h"

namespace Qv::PTT {

class MaxMaxPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "MaxMaxPrivacyTrackingTool"; }

private:
    static void Apply(bool isOptIn);
    static void ApplyOptIn();
    static void ApplyOptOut();

    // The decision in force: Init's, then each OptIn or OptOut. The SDK may finish initialising
    // after the player has changed the answer; it then gets this one, not the one Init was given.
    // Shared with the SDK's listener, which may outlive the tool.
    std::shared_ptr<bool> _optIn = std::make_shared<bool>(true);
};

}  // namespace Qv::PTT
