#pragma once
// Stand-in for the custom-event analytics service: named events with a dictionary of
// parameters. It records what it is sent (AnalyticsRecorder, file "custom_events.jsonl") only
// while tracking is on: enabled and not limiting user tracking. Both start off, so nothing is
// recorded until the consent flow opts the player in. One per runtime: Current().
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineModule.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace vorro_platform {

class CustomEventService : public engine::EngineModule {
public:
    static constexpr const char* kFileName = "custom_events.jsonl";

    CustomEventService();
    static CustomEventService& Current();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Device statistics (platform, app version) go with each event while on.
    void SetDeviceStats(bool on) { deviceStats_ = on; }
    bool deviceStats() const { return deviceStats_; }
    void SetLimitUserTracking(bool limit) { limitUserTracking_ = limit; }
    bool limitUserTracking() const { return limitUserTracking_; }
    // Kept for the service's next start; this stand-in starts each launch off regardless.
    void SetStartOnNextLaunch(bool start) { startOnNextLaunch_ = start; }
    bool startOnNextLaunch() const { return startOnNextLaunch_; }
    bool isTracking() const { return enabled_ && !limitUserTracking_; }

    // An event without parameters.
    void CustomEvent(const std::string& name);
    // An event with a dictionary (a JSON object, kept in its order; null values stay null).
    void CustomEvent(const std::string& name, const nlohmann::ordered_json& parameters);

    const std::vector<AnalyticsRecord>& records() const { return recorder_.records(); }
    void ClearRecords() { recorder_.ClearRecords(); }
    AnalyticsRecorder& recorder() { return recorder_; }

private:
    void Send(const std::string& name, nlohmann::ordered_json parameters);

    bool enabled_ = false;
    bool deviceStats_ = false;
    bool limitUserTracking_ = false;
    bool startOnNextLaunch_ = false;
    AnalyticsRecorder recorder_;
};

}  // namespace vorro_platform
