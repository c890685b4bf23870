/*
 * Passes the decision to the design-event service and then starts it; later OptIn and OptOut calls
 * only flip the submission switch.
 */
#include "game/privacy/GameAnalyticsPrivacyTrackingTool.h"

#include "engine/core/Log.h"
#include "platform/analytics/DesignEventService.h"

using vorro_platform::DesignEventService;

namespace Qv::PTT {

engine::Task<void> GameAnalyticsPrivacyTrackingTool::Init(bool isOptIn) {
    if (isOptIn)
        OptIn();
    else
        OptOut();
    // Comes after the switch so that the service starts with the decision already set.
    DesignEventService::Current().Initialize();
    co_return;
}

void GameAnalyticsPrivacyTrackingTool::OptIn() {
    engine::Log::Info("#QvL : GameAnalyticeOptIn");
    DesignEventService::Current().SetEnabledEventSubmission(true);
}

void GameAnalyticsPrivacyTrackingTool::OptOut() {
    engine::Log::Info("#QvL : GameAnalyticsOptOut");
    DesignEventService::Current().SetEnabledEventSubmission(false);
}

}  // namespace Qv::PTT
