#pragma once
// Stand-in for an install-attribution SDK: an instance obtained with the app's API key, opt in
// and opt out, the ad-network attribution registration (an iOS step; nothing here) and Connect,
// which reports the session. Reports and events are recorded (AnalyticsRecorder, file
// "attribution_events.jsonl") only while opted in: before the first opt-in, and after an
// opt-out, nothing is recorded anywhere. One per runtime: AttributionSdk::Current().
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace vorro_platform {

class AttributionSdk : public engine::EngineModule {
public:
    static constexpr const char* kFileName = "attribution_events.jsonl";

    AttributionSdk();
    static AttributionSdk& Current();
    // The SDK instance for the app's API key. The key is kept for the reports and never logged;
    // an empty key gives an instance that reports nothing (one warning).
    static AttributionSdk& GetInstance(const std::string& apiKey);

    void OptIn();
    void OptOut();
    bool isOptedIn() const { return optedIn_; }
    // Ad-network attribution registration, which only the iOS SDK does.
    void RegisterAppForAdNetworkAttribution();
    // Starts the session: records the "connect" report when opted in.
    void Connect();
    int connects() const { return connects_; }
    bool isConnected() const { return connected_; }
    // A named event of the app; recorded when opted in and connected.
    void SendEvent(const std::string& name);

    bool hasApiKey() const { return !apiKey_.empty(); }
    const std::vector<AnalyticsRecord>& records() const { return recorder_.records(); }
    AnalyticsRecorder& recorder() { return recorder_; }

private:
    std::string apiKey_;
    bool optedIn_ = false;
    bool connected_ = false;
    int connects_ = 0;
    AnalyticsRecorder recorder_;
};

}  // namespace vorro_platform
