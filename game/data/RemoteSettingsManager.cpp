/*
 * Answers each setting from the remote config service, passing the built-in default along with the
 * key as the fallback. GetDefaults supplies a table of defaults keyed by the same names, and
 * GetSendAnalyticsSettings gathers current values through the getters, so analytics sees what the
 * game itself would read. No value is cached here; each getter call asks the service, except for
 * the sheet name in development builds.
 */
#include "game/data/RemoteSettingsManager.h"

#include "game/data/UserDataHelper.h"

namespace App::Core {

using Service = vorro_platform::RemoteConfigService;

// The version comes from the saved user data, not from the service.
std::string RemoteSettingsManager::GetDlVersion() { return UserDataHelper::GetDlVersion(); }

// The skin percentages and the friend reward frequency are not part of this set. In a development
// build the reported sheet name is "dev", since it goes through GetSheetName.
ZoLib::RemoteSettingsDictionary RemoteSettingsManager::GetSendAnalyticsSettings() {
    return {
        {Key::SheetName, GetSheetName()},
        {ZoLib::Key::TestName, GetTestName()},
        {ZoLib::Key::InterstitialStartCount, GetInterstitialStartCount()},
        {ZoLib::Key::InterstitialIntervalCount, GetInterstitialIntervalCount()},
        {Key::FirstReviewStage, GetFirstReviewStage()},
        {Key::ReviewFrequency, GetReviewFrequency()},
        {Key::ShowSkipCount, GetShowSkipCount()},
    };
}

ZoLib::RemoteSettingsDictionary RemoteSettingsManager::GetDefaults() {
    ZoLib::RemoteSettingsDictionary defaults{
        {Key::SheetName, std::string(DefaultValue::SheetName)},
        {Key::SkinPercentagePerStage, DefaultValue::SkinPercentagePerStage},
        {Key::FirstSkinPercentagePerStage, DefaultValue::FirstSkinPercentagePerStage},
        {Key::FriendRewardFrequency, DefaultValue::FriendRewardFrequency},
        {Key::FirstReviewStage, DefaultValue::FirstReviewStage},
        {Key::ReviewFrequency, DefaultValue::ReviewFrequency},
    };
    // The shared library's entries join the same table after this game's own are in place.
    MergeCommonDefaults(defaults);
    return defaults;
}

std::string RemoteSettingsManager::GetSheetName() const {
    if (engine::Application::isDevelopmentBuild()) return kDevelopmentSheet;
    return Service::Current().GetString(Key::SheetName, DefaultValue::SheetName);
}

int RemoteSettingsManager::GetSkinPercentagePerStage() const {
    return Service::Current().GetInt(Key::SkinPercentagePerStage, DefaultValue::SkinPercentagePerStage);
}
int RemoteSettingsManager::GetFirstSkinPercentagePerStage() const {
    return Service::Current().GetInt(Key::FirstSkinPercentagePerStage, DefaultValue::FirstSkinPercentagePerStage);
}
int RemoteSettingsManager::GetFriendRewardFrequency() const {
    return Service::Current().GetInt(Key::FriendRewardFrequency, DefaultValue::FriendRewardFrequency);
}
int RemoteSettingsManager::GetFirstReviewStage() const {
    return Service::Current().GetInt(Key::FirstReviewStage, DefaultValue::FirstReviewStage);
}
int RemoteSettingsManager::GetReviewFrequency() const {
    return Service::Current().GetInt(Key::ReviewFrequency, DefaultValue::ReviewFrequency);
}
int RemoteSettingsManager::GetShowSkipCount() const {
    return Service::Current().GetInt(Key::ShowSkipCount, DefaultValue::ShowSkipCount);
}

}  // namespace App::Core
