/*
 * Imitates an SDK's start-up with a countdown in the frame loop and records the settings it is
 * given. Init queues its callback and starts the countdown once; OnFrameBegin finishes it and runs
 * the queue, so no callback runs inside Init itself. ActivateApp counts only after that, while the
 * setters work at any time.
 */
#include "platform/social/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace vorro_platform {

SocialSdk& SocialSdk::Current() { return engine::Runtime::Current().Module<SocialSdk>(); }

void SocialSdk::Init(InitCallback onInitComplete) {
    // Queued before the early return, so repeated calls are answered too. An empty function is
    // left out because calling it would throw.
    if (onInitComplete) pending_.push_back(std::move(onInitComplete));
    if (initialized_ || initializing_) return;
    initializing_ = true;
    initLeft_ = initDelaySeconds_;
    ++initializationCount_;
    engine::Log::Info("SocialSdk: Init");
}

void SocialSdk::OnFrameBegin() {
    if (initializing_) {
        // Callbacks stay queued meanwhile; clearing the flag lets the countdown go on from where
        // it stood.
        if (initNeverCompletes_) return;
        initLeft_ -= engine::Time::unscaledDeltaTime();
        if (initLeft_ > 0) return;
        initializing_ = false;
        initialized_ = true;
        engine::Log::Info("SocialSdk: initialised");
    }
    if (!initialized_ || pending_.empty()) return;
    // Callbacks may call back into the SDK; run the ones pending now, keep any added meanwhile.
    auto callbacks = std::move(pending_);
    pending_.clear();
    for (auto& callback : callbacks) callback();
}

void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    autoLogAppEvents_ = enabled;
    engine::Log::Info(std::string("SocialSdk: automatic app event logging ") + (enabled ? "on" : "off"));
}

void SocialSdk::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
    std::string shown;
    // Joined for the log before options is moved away below.
    for (const auto& option : options) shown += (shown.empty() ? "" : ",") + option;
    dataProcessingOptions_ = std::move(options);
    dataProcessingCountry_ = country;
    dataProcessingState_ = state;
    dataProcessingOptionsSet_ = true;
    engine::Log::Info("SocialSdk: data processing options [" + shown + "] country " + std::to_string(country) +
                      " state " + std::to_string(state));
}

void SocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warning("SocialSdk: ActivateApp before the SDK has initialised; ignored");
        return;
    }
    ++activations_;
    engine::Log::Info("SocialSdk: app activated");
}

}  // namespace vorro_platform
