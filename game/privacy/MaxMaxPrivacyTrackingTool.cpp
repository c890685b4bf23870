/*
 * Init gives the ad mediation SDK its key, starts it and polls until a listener has applied the
 * consent flags. Later answers go straight to the SDK and into the shared flag, which the listener
 * reads when it fires.
 */
#include "game/privacy/MaxMaxPrivacyTrackingTool.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/data/AppConfigReader.h"
#include "platform/admediation/AdMediationSdk.h"

using vorro_platform::AdMediationSdk;

namespace Qv::PTT {

engine::Task<void> MaxMaxPrivacyTrackingTool::Init(bool isOptIn) {
    *_optIn = isOptIn;
    auto& sdk = AdMediationSdk::Current();
    if (sdk.IsInitialized()) {
        Apply(isOptIn);
        co_return;
    }
    sdk.SetSdkKey(ZoLib::AppConfigReader::Instance().MediationSdkKey());
    // The flags reach the SDK when it reports its initialisation, even if this wait was dropped.
    auto done = std::make_shared<bool>(false);
    // The listener's id exists only once Add returns, so the lambda reaches it through this shared
    // box to remove itself.
    auto listener = std::make_shared<int>(0);
    *listener = sdk.SdkInitialized().Add([done, listener, decision = _optIn] {
        *done = true;
        // If Init(true) is followed by OptOut during the wait, this applies false.
        Apply(*decision);
        AdMediationSdk::Current().SdkInitialized().Remove(*listener);
    });
    // Called only after the listener is added, so an immediate report is not missed.
    sdk.InitializeSdk();
    while (!*done) co_await engine::WaitForSecondsRealtime{0.1f};
}

void MaxMaxPrivacyTrackingTool::OptIn() {
    *_optIn = true;
    ApplyOptIn();
}

void MaxMaxPrivacyTrackingTool::OptOut() {
    *_optIn = false;
    ApplyOptOut();
}

void MaxMaxPrivacyTrackingTool::Apply(bool isOptIn) {
    if (isOptIn)
        ApplyOptIn();
    else
        ApplyOptOut();
}

void MaxMaxPrivacyTrackingTool::ApplyOptIn() {
    engine::Log::Info("#QvL : MaxOptIn");
    auto& sdk = AdMediationSdk::Current();
    sdk.SetDoNotSell(false);
    sdk.SetHasUserConsent(true);
}

void MaxMaxPrivacyTrackingTool::ApplyOptOut() {
    engine::Log::Info("#QvL : MaxOptOut");
    auto& sdk = AdMediationSdk::Current();
    sdk.SetDoNotSell(true);
    sdk.SetHasUserConsent(false);
}

}  // namespace Qv::PTT
