#pragma once
// This game's remote settings: the stage list sheet, review prompt timing, the skip threshold
// and skin percentages, on top of the shared library's common ones.
#include <cstdint>
#include <set>
#include <string>

#include "game/data/AbstractRemoteSettingsManager.h"

namespace App::Core {

class RemoteSettingsManager : public ZoLib::AbstractRemoteSettingsManager<RemoteSettingsManager> {
    VORRO_COMPONENT_NS(RemoteSettingsManager, "App.Core")

public:
    struct Key {
        static constexpr const char* SheetName = "sheet_name";
        static constexpr const char* SkinPercentagePerStage = "skin_percentage_per_stage";
        static constexpr const char* FirstSkinPercentagePerStage = "first_skin_percentage_per_stage";
        static constexpr const char* FriendRewardFrequency = "friend_reward_frequency";
        static constexpr const char* FirstReviewStage = "first_review_stage";
        static constexpr const char* ReviewFrequency = "review_frequency";
        static constexpr const char* ShowSkipCount = "show_skip_count";
    };
    struct DefaultValue {
        static constexpr const char* SheetName = "a";
        static constexpr int32_t SkinPercentagePerStage = 20;
        static constexpr int32_t FirstSkinPercentagePerStage = 20;
        static constexpr int32_t FriendRewardFrequency = 4;
        static constexpr int32_t FirstReviewStage = 3;
        static constexpr int32_t ReviewFrequency = 4;
        static constexpr int32_t ShowSkipCount = 999;
    };
    // The sheet every development build downloads.
    static constexpr const char* kDevelopmentSheet = "dev";
    // A sheet name goes into the stage list's address, so only plain names pass: 1 to 64
    // letters, digits, '_' and '-'.
    static constexpr size_t kMaxSheetNameLength = 64;
    static bool IsSheetName(const std::string& name);

    std::string GetDlVersion() override;
    ZoLib::RemoteSettingsDictionary GetSendAnalyticsSettings() override;
    ZoLib::RemoteSettingsDictionary GetDefaults() override;

    // "dev" in development builds without asking the service; the default when the service's
    // value is not a plain sheet name (said once).
    std::string GetSheetName() const;
    int GetSkinPercentagePerStage() const;
    int GetFirstSkinPercentagePerStage() const;
    int GetFriendRewardFrequency() const;
    // A stage number (1 or more); the default for any other value (said once).
    int GetFirstReviewStage() const;
    // 0 asks no more after the first review stage and a negative frequency counts as its
    // magnitude; the one value without a magnitude, the smallest int, gives the default (said once).
    int GetReviewFrequency() const;
    int GetShowSkipCount() const;

private:
    // One line per key the first time its remote value is refused.
    void ReportRefused(const char* key, const std::string& why, const std::string& fallback) const;

    mutable std::set<std::string> _mRefusedKeys;
};

}  // namespace App::Core
