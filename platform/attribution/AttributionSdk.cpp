/*
 * Holds the API key, the opt-in state and the connection state, and records reports only when
 * these allow it. The working order is a key through GetInstance, then OptIn, Connect and
 * SendEvent.
 */
#include "platform/attribution/AttributionSdk.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace vorro_platform {

AttributionSdk::AttributionSdk() : recorder_(kFileName) {}

AttributionSdk& AttributionSdk::Current() { return engine::Runtime::Current().Module<AttributionSdk>(); }

AttributionSdk& AttributionSdk::GetInstance(const std::string& apiKey) {
    auto& sdk = Current();
    if (apiKey.empty() && sdk.apiKey_.empty()) engine::Log::Warning("AttributionSdk: no API key; nothing will be reported");
    // An empty key never overwrites one already held, so later callers may pass "" and get the
    // same configured instance.
    if (!apiKey.empty()) sdk.apiKey_ = apiKey;
    return sdk;
}

void AttributionSdk::OptIn() {
    optedIn_ = true;
    engine::Log::Info("AttributionSdk: opted in");
}

void AttributionSdk::OptOut() {
    optedIn_ = false;
    // Opting out also ends the session: after a new OptIn, events are dropped until Connect is
    // called again.
    connected_ = false;
    engine::Log::Info("AttributionSdk: opted out");
}

void AttributionSdk::RegisterAppForAdNetworkAttribution() {
    engine::Log::Info("AttributionSdk: ad network attribution registration is an iOS step; nothing to do");
}

void AttributionSdk::Connect() {
    // Counts each call, including those that report nothing.
    ++connects_;
    if (!optedIn_ || apiKey_.empty()) {
        engine::Log::Info("AttributionSdk: Connect without tracking; nothing reported");
        return;
    }
    connected_ = true;
    engine::Log::Info("AttributionSdk: connected");
    recorder_.Record("connect", {{"app_version", engine::Application::version()}});
}

void AttributionSdk::SendEvent(const std::string& name) {
    if (!optedIn_ || !connected_) return;
    recorder_.Record(name, nlohmann::json::object());
}

}  // namespace vorro_platform
