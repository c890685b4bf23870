/*
 * Switches the custom-event service to match the decision: Init only forwards to OptIn or OptOut
 * and ends without waiting, and each of those sets the same four service settings to opposite
 * values.
 */
#include "game/privacy/EmberAnalyticsPrivacyTrackingTool.h"

#include "engine/core/Log.h"
#include "platform/analytics/CustomEventService.h"

using vorro_platform::CustomEventService;

namespace Qv::PTT {

engine::Task<void> EmberAnalyticsPrivacyTrackingTool::Init(bool isOptIn) {
    if (isOptIn)
        OptIn();
    else
        OptOut();
    co_return;
}

void EmberAnalyticsPrivacyTrackingTool::OptIn() {
    engine::Log::Info("#QvL : EmberAnalyticsOptIn");
    auto& service = CustomEventService::Current();
    service.SetEnabled(true);
    service.SetDeviceStats(true);
    service.SetLimitUserTracking(false);
    service.SetStartOnNextLaunch(true);
}

void EmberAnalyticsPrivacyTrackingTool::OptOut() {
    engine::Log::Info("#QvL : EmberAnalyticsOptOut");
    auto& service = CustomEventService::Current();
    service.SetEnabled(false);
    service.SetDeviceStats(false);
    // Limiting is the inverse of tracking, so this flag is true where the other three are false.
    service.SetLimitUserTracking(true);
    service.SetStartOnNextLaunch(false);
}

}  // namespace Qv::PTT
