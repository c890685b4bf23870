#pragma once
// Answers the app configuration entries for the platform this build runs as (Android). The
// configuration is loaded on first use and kept for the life of the process.
//
// Where the values come from, later sources winning field by field:
//   1. the shipped resource "AppConfig" (test values only: real keys are never committed);
//   2. a deployment file: $VORRO_APP_CONFIG, else $XDG_CONFIG_HOME/vorro/AppConfig.json,
//      else ~/.config/vorro/AppConfig.json (a JSON object holding any of the fields);
//   3. environment variables VORRO_APPCONFIG_<field name> for the string fields.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/data/AppConfig.h"

namespace ZoLib {

class AppConfigReader {
public:
    static AppConfigReader& Instance();

    // Loaded on first access and kept.
    const AppConfig& Config();
    // A fresh load from every source above (needs a runtime with its asset folder set).
    static AppConfig Load();
    // Replaces the held configuration (tests that try other ad unit ids).
    void SetConfigForTests(AppConfig config) { _mConfig = std::move(config); }
    // The deployment file's path; empty when no location can be formed.
    static std::filesystem::path DeploymentFilePath();

    const std::string& AdNetworkAppId() { return Config().AdNetworkAppId_Android; }
    const std::string& MediationSdkKey() { return Config().MediationSdkKey_Android; }
    const std::string& MediationBannerAdUnitId() { return Config().MediationBannerAdUnitId_Android; }
    const std::string& MediationInterstitialAdUnitId() { return Config().MediationInterstitialAdUnitId_Android; }
    const std::string& MediationRewardedAdUnitId() { return Config().MediationRewardedAdUnitId_Android; }
    const std::string& MediationRectangleAdUnitId() { return Config().MediationRectangleAdUnitId_Android; }
    // The development environment in development builds, otherwise the Android release one.
    const std::string& RemoteSettingsEnvironmentId();

    static constexpr const char* kResourceName = "AppConfig";

private:
    static inline std::unique_ptr<AppConfigReader> _mInstance;
    std::optional<AppConfig> _mConfig;
};

}  // namespace ZoLib
