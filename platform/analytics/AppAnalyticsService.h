#pragma once
// Stand-in for the app-analytics service: logged events, user properties and the current
// screen. The game's wrapper sends it nothing today; the service still records what it is
// sent (AnalyticsRecorder, file "app_analytics.jsonl") while collection is on, and nothing
// while it is off. Collection starts off. One per runtime: Current().
//
// Records: an event by its name; a user property as "set_user_property" {"name","value"}; a
// screen as "screen_view" {"screen_name","screen_class"}.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineModule.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace vorro_platform {

class AppAnalyticsService : public engine::EngineModule {
public:
    static constexpr const char* kFileName = "app_analytics.jsonl";

    AppAnalyticsService();
    static AppAnalyticsService& Current();

    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
    bool collectionEnabled() const { return collectionEnabled_; }
    bool isTracking() const { return collectionEnabled_; }

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass = "");

    const std::vector<AnalyticsRecord>& records() const { return recorder_.records(); }
    void ClearRecords() { recorder_.ClearRecords(); }
    AnalyticsRecorder& recorder() { return recorder_; }

private:
    bool collectionEnabled_ = false;
    AnalyticsRecorder recorder_;
};

}  // namespace vorro_platform
