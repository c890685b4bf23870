/*
 * Passes events, user properties and screens to the recorder while collection is on. Each path
 * tests that switch first, so with collection off a call neither records nor warns.
 */
#include "platform/analytics/AppAnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace vorro_platform {

AppAnalyticsService::AppAnalyticsService() : recorder_(kFileName) {}

AppAnalyticsService& AppAnalyticsService::Current() { return engine::Runtime::Current().Module<AppAnalyticsService>(); }

// Passes an empty object, not null, so the overload below sees a dictionary and does not warn.
void AppAnalyticsService::LogEvent(const std::string& name) { LogEvent(name, nlohmann::ordered_json::object()); }

void AppAnalyticsService::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (!collectionEnabled_) return;
    if (name.empty()) {
        engine::Log::Warning("AppAnalyticsService: an event without a name is dropped");
        return;
    }
    // A default-constructed JSON value is null and lands here too; the event is still recorded,
    // with {} as its parameters.
    if (!parameters.is_object()) {
        engine::Log::Warning("AppAnalyticsService: parameters of \"" + name + "\" are not a dictionary; sent without them");
        recorder_.Record(name, nlohmann::ordered_json::object());
        return;
    }
    recorder_.Record(name, parameters);
}

void AppAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collectionEnabled_) return;
    // The nested braces build an object, not an array: ("level", "5") is recorded as
    // {"name":"level","value":"5"}.
    recorder_.Record("set_user_property", {{"name", name}, {"value", value}});
}

void AppAnalyticsService::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    if (!collectionEnabled_) return;
    recorder_.Record("screen_view", {{"screen_name", screenName}, {"screen_class", screenClass}});
}

}  // namespace vorro_platform
