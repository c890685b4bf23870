#pragma once
// This game's remote settings: the stage list sheet, review prompt timing, the skip threshold
// and skin percentages, on top of the shared library's common ones.
#include <cstdint>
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

    std::string GetDlVersion() override;
    ZoLib::RemoteSettingsDictionary GetSendAnalyticsSettings() override;
    ZoLib::RemoteSettingsDictionary GetDefaults() override;

    // "dev" in development builds without asking the service.
    std::string GetSheetName() const;
    int GetSkinPercentagePerStage() const;
    int GetFirstSkinPercentagePerStage() const;
    int GetFriendRewardFrequency() const;
    int GetFirstReviewStage() const;
    int GetReviewFrequency() const;
    int GetShowSkipCount() const;
};

}  // namespace App::Core
