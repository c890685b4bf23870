#pragma once
// The custom-event analytics service's switch: the service, device statistics, limited user
// tracking and the start at the next launch, all on or all off together.
#include "game/privacy/IPrivacyTrackingTool.h"

namespace Qv::PTT {

class EmberAnalyticsPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "EmberAnalyticsPrivacyTrackingTool"; }
};

}  // namespace Qv::PTT
