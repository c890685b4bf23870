#pragma once
// The install-attribution SDK's switch: opt in or out, then register and connect the session.
#include "game/privacy/IPrivacyTrackingTool.h"

namespace vorro_platform {
class AttributionSdk;
}

namespace Qv::PTT {

class TenjinPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "TenjinPrivacyTrackingTool"; }

private:
    // The SDK instance for the app's attribution API key (a build setting, see AppConfig).
    static vorro_platform::AttributionSdk& Instance();
};

}  // namespace Qv::PTT
