/*
 * Forwards events to the current custom-event service, fetched anew on each send, and keeps no
 * state. The one-parameter form wraps its pair in a JSON object; the dictionary form passes
 * through untouched.
 */
#include "game/services/EmberAnalyticsHelper.h"

#include "platform/analytics/CustomEventService.h"

namespace ZoLib {

void EmberAnalyticsHelper::StartGame(int) {}
void EmberAnalyticsHelper::FinishGame(int) {}
void EmberAnalyticsHelper::ClearGame(int, int) {}
void EmberAnalyticsHelper::FailGame(int) {}
void EmberAnalyticsHelper::QuitGame(int) {}

void EmberAnalyticsHelper::SendEvent(const std::string& name, const std::string& key, const AnalyticsValue& value) {
    auto& service = vorro_platform::CustomEventService::Current();
    if (key.empty() || value.is_null()) {
        service.CustomEvent(name);
        return;
    }
    // The nested braces make an object with one member, such as {"level_index": 5}, rather than an
    // array.
    service.CustomEvent(name, nlohmann::ordered_json{{key, value}});
}

void EmberAnalyticsHelper::SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    vorro_platform::CustomEventService::Current().CustomEvent(name, parameters);
}

}  // namespace ZoLib
