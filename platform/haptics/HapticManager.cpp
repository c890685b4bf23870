/*
 * Logs haptic requests in one process-wide list instead of driving a device. The public calls
 * funnel into HapticManager::Record, and the queries read the same list.
 */
#include "platform/haptics/HapticManager.h"

#include <algorithm>

namespace HapticPlugin {
namespace {
constexpr size_t kKeptRequests = 4096;

std::vector<HapticRequest>& Record() {
    static std::vector<HapticRequest> requests;
    return requests;
}
}  // namespace

void HapticManager::Record(HapticRequest::Kind kind, int32_t feedback) {
    // The qualifier is needed: plain Record would find this member function, not the list
    // accessor.
    auto& requests = HapticPlugin::Record();
    // Drops the older half at once, so the costly shift is rare: at 4096 entries 2048 go, and the
    // new one makes 2049.
    if (requests.size() >= kKeptRequests) requests.erase(requests.begin(), requests.begin() + kKeptRequests / 2);
    requests.push_back({kind, feedback, isVibrateOn});
}

void HapticManager::Notification(NotificationFeedback feedback) {
    Record(HapticRequest::Kind::Notification, static_cast<int32_t>(feedback));
}

void HapticManager::Impact(ImpactFeedback feedback) {
    Record(HapticRequest::Kind::Impact, static_cast<int32_t>(feedback));
}

void HapticManager::Selection() { Record(HapticRequest::Kind::Selection, 0); }

void HapticManager::TapButton() { Record(HapticRequest::Kind::TapButton, 0); }

const std::vector<HapticRequest>& HapticManager::Requests() { return HapticPlugin::Record(); }

// Counts only requests still kept, so the result can fall after a trim.
int HapticManager::DeliveredCount() {
    auto& requests = HapticPlugin::Record();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](auto& r) { return r.delivered; }));
}

void HapticManager::ClearRequests() { HapticPlugin::Record().clear(); }

}  // namespace HapticPlugin
