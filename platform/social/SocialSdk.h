#pragma once
// Stand-in for a social SDK with an ad network: initialisation, automatic logging of app
// events, the ad network's data-processing options and the app-activation report. It keeps
// the switches it is given and logs each call; nothing leaves the process.
//
// Init completes on the main thread, from the frame loop, after a settable delay (real
// seconds); a test can make it never complete. One per runtime: SocialSdk::Current().
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace vorro_platform {

class SocialSdk : public engine::EngineModule {
public:
    using InitCallback = std::function<void()>;

    static SocialSdk& Current();

    // Starts the initialisation; `onInitComplete` runs once it has completed. A call while
    // initialising adds its callback to the pending ones; a call once initialised runs it at the
    // next frame.
    void Init(InitCallback onInitComplete = {});
    bool IsInitialized() const { return initialized_; }
    bool isInitializing() const { return initializing_; }
    int initializationCount() const { return initializationCount_; }
    void set_initDelaySeconds(float seconds) { initDelaySeconds_ = seconds; }
    float initDelaySeconds() const { return initDelaySeconds_; }
    void set_initNeverCompletes(bool never) { initNeverCompletes_ = never; }

    void SetAutoLogAppEventsEnabled(bool enabled);
    bool autoLogAppEventsEnabled() const { return autoLogAppEvents_; }

    // The ad network's data-processing options: an empty list for none, ["LDU"] for limited use
    // with the country and state codes that go with it.
    void SetDataProcessingOptions(std::vector<std::string> options, int country = 0, int state = 0);
    const std::vector<std::string>& dataProcessingOptions() const { return dataProcessingOptions_; }
    int dataProcessingCountry() const { return dataProcessingCountry_; }
    int dataProcessingState() const { return dataProcessingState_; }
    bool hasDataProcessingOptions() const { return dataProcessingOptionsSet_; }

    // The app-activation report; refused (logged) before the SDK has initialised.
    void ActivateApp();
    int activations() const { return activations_; }

    void OnFrameBegin() override;
    int Order() const override { return 50; }

private:
    bool initializing_ = false;
    bool initialized_ = false;
    float initLeft_ = 0;
    float initDelaySeconds_ = 0.2f;
    bool initNeverCompletes_ = false;
    int initializationCount_ = 0;
    std::vector<InitCallback> pending_;

    bool autoLogAppEvents_ = false;
    std::vector<std::string> dataProcessingOptions_;
    int dataProcessingCountry_ = 0;
    int dataProcessingState_ = 0;
    bool dataProcessingOptionsSet_ = false;
    int activations_ = 0;
};

}  // namespace vorro_platform
