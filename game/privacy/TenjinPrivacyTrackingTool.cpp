/*
 * Passes the player's consent choice to the attribution SDK, whose instance is fetched with the
 * configured API key on each use. Init states the choice before it registers and connects, so the
 * session does not start without it.
 */
#include "game/privacy/TenjinPrivacyTrackingTool.h"

#include "engine/core/Log.h"
#include "game/data/AppConfigReader.h"
#include "platform/attribution/AttributionSdk.h"

namespace Qv::PTT {

vorro_platform::AttributionSdk& TenjinPrivacyTrackingTool::Instance() {
    return vorro_platform::AttributionSdk::GetInstance(ZoLib::AppConfigReader::Instance().Config().AttributionApiKey);
}

engine::Task<void> TenjinPrivacyTrackingTool::Init(bool isOptIn) {
    if (isOptIn)
        OptIn();
    else
        OptOut();
    auto& sdk = Instance();
    sdk.RegisterAppForAdNetworkAttribution();
    sdk.Connect();
    // Nothing is awaited; this only makes the function a coroutine, as its task return type needs.
    co_return;
}

void TenjinPrivacyTrackingTool::OptIn() {
    engine::Log::Info("#QvL : TenjinOptIn");
    Instance().OptIn();
}

void TenjinPrivacyTrackingTool::OptOut() {
    engine::Log::Info("#QvL : TenjinOptOut");
    Instance().OptOut();
}

}  // namespace Qv::PTT
