/*
 * Builds the app configuration by layering its sources onto one object and holds the result for
 * later calls. Load applies the shipped resource, then the deployment file, then the environment,
 * and that order alone decides which value wins. A source that is missing or unreadable leaves the
 * earlier values standing, so loading still returns a configuration.
 */
#include "game/data/AppConfigReader.h"

#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"

namespace ZoLib {

AppConfigReader& AppConfigReader::Instance() {
    if (!_mInstance) _mInstance.reset(new AppConfigReader());
    return *_mInstance;
}

// A configuration put in by SetConfigForTests before the first call is used as it is, and Load
// does not run.
const AppConfig& AppConfigReader::Config() {
    if (!_mConfig) _mConfig = Load();
    return *_mConfig;
}

std::filesystem::path AppConfigReader::DeploymentFilePath() {
    if (const char* explicitPath = std::getenv("VORRO_APP_CONFIG"); explicitPath && *explicitPath)
        return explicitPath;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vorro" / "AppConfig.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "vorro" / "AppConfig.json";
    return {};
}

AppConfig AppConfigReader::Load() {
    AppConfig config;
    if (auto asset = engine::Resources::Load<engine::TextAsset>(kResourceName)) {
        config.ApplyJson(asset->text(), std::string("resource \"") + kResourceName + "\"");
    } else {
        // Every build ships it; without it the entries keep the defaults of a new asset.
        engine::Log::Error(std::string("AppConfig: the resource \"") + kResourceName +
                           "\" is missing; using empty entries");
    }

    auto file = DeploymentFilePath();
    if (!file.empty()) {
        std::string unreadable;
        if (auto text = engine::FileUtil::ReadAllText(file, &unreadable)) {
            config.ApplyJson(*text, file.string());
        } else if (std::getenv("VORRO_APP_CONFIG")) {
            engine::Log::Warning("AppConfig: VORRO_APP_CONFIG names " + file.string() + ", which cannot be read (" +
                                 (unreadable.empty() ? "no such file" : unreadable) + ")");
        } else if (!unreadable.empty()) {
            engine::Log::Warning("AppConfig: " + file.string() + " cannot be read (" + unreadable + ")");
        }
    }
    // Must stay last, since variables override both files.
    config.ApplyEnvironment();
    return config;
}

const std::string& AppConfigReader::RemoteSettingsEnvironmentId() {
    return engine::Application::isDevelopmentBuild() ? Config().RemoteSettingsEnvironmentDevelopment
                                                     : Config().RemoteSettingsEnvironmentProductAndroid;
}

}  // namespace ZoLib
