#pragma once
// Per-build values that never change at run time: the launch scene, ad unit identifiers,
// service keys and remote configuration environments. Shipped as the resource "AppConfig";
// a deployment supplies its real keys and identifiers from outside the repository (see
// AppConfigReader). Key values are never logged.
#include <string>

#include "engine/core/Reflector.h"
#include "engine/math/Color.h"

namespace ZoLib {

struct AppConfig {
    std::string LaunchSceneName;
    std::string AdNetworkAppId_iOS;
    // The Android id belongs in the Android manifest; the default says so.
    std::string AdNetworkAppId_Android = "AndroidManefest.xml記入してね";
    std::string AltMediationAppKey_iOS;
    std::string AltMediationAppKey_Android;
    std::string AltMediationRewardedVideoPlacementName = "DefaultRewardedVideo";
    std::string AltMediationInterstitialPlacementName = "DefaultInterstitial";
    std::string MediationSdkKey_iOS;
    std::string MediationSdkKey_Android;
    std::string MediationBannerAdUnitId_iOS;
    std::string MediationBannerAdUnitId_Android;
    std::string MediationInterstitialAdUnitId_iOS;
    std::string MediationInterstitialAdUnitId_Android;
    std::string MediationRewardedAdUnitId_iOS;
    std::string MediationRewardedAdUnitId_Android;
    std::string MediationRectangleAdUnitId_iOS;
    std::string MediationRectangleAdUnitId_Android;
    engine::Color MediationBannerBackgroundColor = engine::Color::white();
    std::string AttributionApiKey;
    std::string RemoteSettingsEnvironmentProduct;
    std::string RemoteSettingsEnvironmentProductAndroid;
    std::string RemoteSettingsEnvironmentDevelopment;

    void Reflect(engine::Reflector& r);

    // Sets the fields a JSON object names: strings, and the colour as [r, g, b, a] in 0..1 or
    // "#RRGGBB". Each bad or unknown entry gives one line naming `source` and the field (never
    // the value) and is skipped. False when the text is not a JSON object at all.
    bool ApplyJson(const std::string& text, const std::string& source);
    // Sets string fields from environment variables VORRO_APPCONFIG_<field name>.
    void ApplyEnvironment();

    static constexpr const char* kEnvironmentPrefix = "VORRO_APPCONFIG_";
};

}  // namespace ZoLib
