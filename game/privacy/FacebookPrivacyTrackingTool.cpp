/*
 * Records each decision in a shared flag, then applies it to the social SDK. Init applies it at
 * once if the SDK is up, otherwise from the start-up callback, which reads the flag at that
 * moment. Both paths end in the activation report.
 */
#include "game/privacy/FacebookPrivacyTrackingTool.h"

#include "engine/core/Log.h"
#include "platform/social/SocialSdk.h"

using vorro_platform::SocialSdk;

namespace Qv::PTT {

engine::Task<void> FacebookPrivacyTrackingTool::Init(bool isOptIn) {
    *_optIn = isOptIn;
    auto& sdk = SocialSdk::Current();
    if (sdk.IsInitialized())
        Opt(isOptIn);
    else
        // The callback may come after this tool is gone, so it holds only the shared decision.
        sdk.Init([decision = _optIn] { Opt(*decision); });
    co_return;
}

void FacebookPrivacyTrackingTool::OptIn() {
    *_optIn = true;
    ApplyOptIn();
}

void FacebookPrivacyTrackingTool::OptOut() {
    *_optIn = false;
    ApplyOptOut();
}

void FacebookPrivacyTrackingTool::Opt(bool isOptIn) {
    if (isOptIn)
        ApplyOptIn();
    else
        ApplyOptOut();
    // Comes after the switches, so the activation is reported with the decision already set.
    SocialSdk::Current().ActivateApp();
}

void FacebookPrivacyTrackingTool::ApplyOptIn() {
    engine::Log::Info("#QvL : FacebookOptIn");
    auto& sdk = SocialSdk::Current();
    sdk.SetAutoLogAppEventsEnabled(true);
    // The empty list replaces the option an opt-out may have set.
    sdk.SetDataProcessingOptions({});
}

void FacebookPrivacyTrackingTool::ApplyOptOut() {
    engine::Log::Info("#QvL : FacebookOptOut");
    auto& sdk = SocialSdk::Current();
    sdk.SetAutoLogAppEventsEnabled(false);
    sdk.SetDataProcessingOptions({"LDU"}, 0, 0);
}

}  // namespace Qv::PTT
