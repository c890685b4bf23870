/*
 * Both CustomEvent overloads end in Send, which alone decides whether an event is recorded and
 * attaches the device statistics. Parameters that are not an object are replaced by an empty one
 * before they get there.
 */
#include "platform/analytics/CustomEventService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace vorro_platform {

CustomEventService::CustomEventService() : recorder_(kFileName) {}

CustomEventService& CustomEventService::Current() { return engine::Runtime::Current().Module<CustomEventService>(); }

void CustomEventService::CustomEvent(const std::string& name) { Send(name, nlohmann::ordered_json::object()); }

void CustomEventService::CustomEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (!parameters.is_object()) {
        engine::Log::Warning("CustomEventService: parameters of \"" + name + "\" are not a dictionary; sent without them");
        Send(name, nlohmann::ordered_json::object());
        return;
    }
    Send(name, parameters);
}

void CustomEventService::Send(const std::string& name, nlohmann::ordered_json parameters) {
    // Tested before the name, so a nameless event is dropped without a warning while tracking is
    // off.
    if (!isTracking()) return;
    if (name.empty()) {
        engine::Log::Warning("CustomEventService: an event without a name is dropped");
        return;
    }
    // Stays null unless statistics are on; the recorder then leaves "device" out of the line.
    nlohmann::ordered_json device;
    if (deviceStats_) {
        // The platform is written as its enum's number, not as a name.
        device = {{"platform", static_cast<int>(engine::Application::platform())},
                  {"app_version", engine::Application::version()}};
    }
    recorder_.Record(name, std::move(parameters), std::move(device));
}

}  // namespace vorro_platform
