#pragma once
// The design-event analytics service's switch: event submission on or off, then the start.
#include "game/privacy/IPrivacyTrackingTool.h"

namespace Qv::PTT {

class GameAnalyticsPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "GameAnalyticsPrivacyTrackingTool"; }
};

}  // namespace Qv::PTT
