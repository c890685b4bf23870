/*
 * Answers the game's own remote settings by asking the service on each call, with a built-in
 * default for a missing value. The sheet name and the two review numbers are also checked, because
 * an outside value could be unusable; a refused one is replaced by its default and logged through
 * ReportRefused. The analytics table is built from these same getters, so it reports the values
 * the game really uses.
 */
#include "game/data/RemoteSettingsManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/data/UserDataHelper.h"

namespace App::Core {

using Service = vorro_platform::RemoteConfigService;

// Replaces the running version that the base class would give; Setup sends the result with the
// fetch as the DlVersion attribute.
std::string RemoteSettingsManager::GetDlVersion() { return UserDataHelper::GetDlVersion(); }

// The entry order is the order of the report. A remote first review stage of 0 appears here as the
// default, not as 0.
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
    // Appends the common keys after the six above, skipping a key already present, so an entry
    // listed above would keep its own value and place.
    MergeCommonDefaults(defaults);
    return defaults;
}

// Compares plain ASCII ranges, so the result does not depend on the locale. "stage_B-2" passes,
// while "stage B" fails on the space and "a/b" on the slash.
bool RemoteSettingsManager::IsSheetName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSheetNameLength) return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

void RemoteSettingsManager::ReportRefused(const char* key, const std::string& why, const std::string& fallback) const {
    // The insert succeeds only the first time a key is refused. Getters run repeatedly, and
    // without this each call would log the same line again.
    if (!_mRefusedKeys.insert(key).second) return;
    engine::Log::Warning(std::string("RemoteSettingsManager: the remote \"") + key + "\" " + why + "; using the default " +
                         fallback);
}

std::string RemoteSettingsManager::GetSheetName() const {
    // Development builds stop here, so a remote sheet name has no effect in them.
    if (engine::Application::isDevelopmentBuild()) return kDevelopmentSheet;
    std::string sheet = Service::Current().GetString(Key::SheetName, DefaultValue::SheetName);
    if (IsSheetName(sheet)) return sheet;
    // The value itself stays out of the line: it is outside text of any length and content.
    ReportRefused(Key::SheetName, "is not a plain sheet name (1 to 64 letters, digits, '_' or '-')",
                  std::string("\"") + DefaultValue::SheetName + "\"");
    return DefaultValue::SheetName;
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
    int stage = Service::Current().GetInt(Key::FirstReviewStage, DefaultValue::FirstReviewStage);
    // Stages count from 1, so 0 and negative numbers fall back to the default.
    if (stage >= 1) return stage;
    ReportRefused(Key::FirstReviewStage, std::to_string(stage) + " is not a stage number (1 or more)",
                  std::to_string(DefaultValue::FirstReviewStage));
    return DefaultValue::FirstReviewStage;
}
int RemoteSettingsManager::GetReviewFrequency() const {
    int frequency = Service::Current().GetInt(Key::ReviewFrequency, DefaultValue::ReviewFrequency);
    // Negative counts are allowed, so callers may need to flip the sign. The lowest int,
    // -2147483648, has no positive counterpart and negating it would overflow; 0 and -3 pass
    // unchanged.
    if (frequency != std::numeric_limits<int>::min()) return frequency;
    ReportRefused(Key::ReviewFrequency, std::to_string(frequency) + " is out of range (a count of stages, or its negative)",
                  std::to_string(DefaultValue::ReviewFrequency));
    return DefaultValue::ReviewFrequency;
}
// Passed on unchecked, so a caller has to cope with zero or a negative count.
int RemoteSettingsManager::GetShowSkipCount() const {
    return Service::Current().GetInt(Key::ShowSkipCount, DefaultValue::ShowSkipCount);
}

}  // namespace App::Core
