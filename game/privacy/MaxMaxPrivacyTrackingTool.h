#pragma once
// The ad mediation SDK's switch. Init starts the SDK (key, initialisation) and passes the
// consent flags once it has initialised; it ends only then.
#include "game/privacy/IPrivacyTrackingTool.h"

namespace Qv::PTT {

class MaxMaxPrivacyTrackingTool : public IPrivacyTrackingTool {
public:
    engine::Task<void> Init(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    const char* ToolName() const override { return "MaxMaxPrivacyTrackingTool"; }

private:
    static void ApplyOptIn();
    static void ApplyOptOut();
};

}  // namespace Qv::PTT
