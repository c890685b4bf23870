/*
 * Starts the ad mediation SDK and polls every 0.1 s until its initialised event sets a shared
 * flag. The answer is the local authorized, which stays false.
 */
#include "game/privacy/MaxAtt.h"

#include <memory>

#include "game/data/AppConfigReader.h"
#include "platform/admediation/AdMediationSdk.h"

namespace Qv::ATT {

engine::Task<bool> MaxAtt::ShowAtt() {
    using vorro_platform::AdMediationSdk;
    auto& sdk = AdMediationSdk::Current();
    sdk.SetSdkKey(ZoLib::AppConfigReader::Instance().MediationSdkKey());
    bool authorized = false;
    auto initialized = std::make_shared<bool>(false);
    // The id exists only after Add returns, yet the callback needs it to remove itself, so both
    // sides share it through this pointer.
    auto listener = std::make_shared<int>(0);
    *listener = sdk.SdkInitialized().Add([initialized, listener] {
        *initialized = true;
        AdMediationSdk::Current().SdkInitialized().Remove(*listener);
    });
    sdk.InitializeSdk();
    if (sdk.IsInitialized() && !*initialized) {  // initialised earlier: no event will come
        sdk.SdkInitialized().Remove(*listener);
        *initialized = true;
    }
    while (!*initialized) co_await engine::WaitForSecondsRealtime{0.1f};
    co_return authorized;
}

}  // namespace Qv::ATT
