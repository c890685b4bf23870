/*
 * Translates game reports into the design-event service's calls and keeps no state beyond the
 * public priority list. Stage results become progression events, and parameter lists become ids of
 * the form name:key_value. Sending a design event builds all its ids first, then submits them in
 * order.
 */
#include "game/services/GameAnalyticsHelper.h"

#include <algorithm>
#include <optional>

#include "platform/analytics/DesignEventService.h"

namespace ZoLib {
namespace {

using Service = vorro_platform::DesignEventService;
using Status = Service::ProgressionStatus;

std::string Pair(const std::string& key, const AnalyticsValue& value) { return key + "_" + AnalyticsValueText(value); }

}  // namespace

void GameAnalyticsHelper::Initialize() { Service::Current().Initialize(); }

void GameAnalyticsHelper::SetUserProperty(const std::string&, const std::string&) {}

void GameAnalyticsHelper::AddCustomDimension(const std::string& key, AnalyticsManager::kCustomDimensionType dimensionType) {
    auto& service = Service::Current();
    // The first two kinds have their own slots, 01 and 02; any other value lands in 03.
    switch (static_cast<int>(dimensionType)) {
        case AnalyticsManager::ABTestName: service.SetCustomDimension01(key); break;
        case AnalyticsManager::UserInfo: service.SetCustomDimension02(key); break;
        default: service.SetCustomDimension03(key); break;
    }
}

// Opens two progressions, "game" and, for stage 5, "stage5". FinishGame completes the first;
// ClearGame or FailGame ends the second, so the stage text must be built alike in all three.
void GameAnalyticsHelper::StartGame(int stageNo) {
    auto& service = Service::Current();
    service.AddProgressionEvent(Status::Start, "game");
    service.AddProgressionEvent(Status::Start, "stage" + std::to_string(stageNo));
}

void GameAnalyticsHelper::FinishGame(int score) { Service::Current().AddProgressionEvent(Status::Complete, "game", score); }

void GameAnalyticsHelper::ClearGame(int stageNo, int score) {
    Service::Current().AddProgressionEvent(Status::Complete, "stage" + std::to_string(stageNo), score);
}

void GameAnalyticsHelper::FailGame(int stageNo) {
    Service::Current().AddProgressionEvent(Status::Fail, "stage" + std::to_string(stageNo));
}

void GameAnalyticsHelper::QuitGame(int) {}

std::vector<std::string> GameAnalyticsHelper::DesignEventIds(const std::string& name, const std::vector<std::string>& keys,
                                                             const std::vector<AnalyticsValue>& values) {
    // Pairs beyond the shorter list are ignored, which keeps both lists in range when this is
    // called directly.
    size_t count = std::min(keys.size(), values.size());
    std::string baseName = name;
    std::optional<size_t> subCategory;
    // The order of the priority list decides, not that of the keys. With "game_mode" listed, name
    // "game_start" and pairs level_index 12 and game_mode hard, the base becomes
    // "game_start:game_mode_hard" and the one id "game_start:game_mode_hard:level_index_12".
    for (const auto& priority : SubCategoryPriority) {
        auto it = std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count), priority);
        if (it == keys.begin() + static_cast<std::ptrdiff_t>(count)) continue;
        subCategory = static_cast<size_t>(it - keys.begin());
        baseName += ":" + Pair(keys[*subCategory], values[*subCategory]);
        break;
    }
    if (count == 0) return {baseName};
    std::vector<std::string> ids;
    for (size_t j = 0; j < count; ++j) {
        // This pair is already part of baseName, so it gets no id of its own.
        if (subCategory && j == *subCategory) continue;
        ids.push_back(baseName + ":" + Pair(keys[j], values[j]));
    }
    return ids;
}

void GameAnalyticsHelper::SendDesignEvent(const std::string& name, const std::vector<std::string>& keys,
                                          const std::vector<AnalyticsValue>& values) {
    auto& service = Service::Current();
    for (const auto& id : DesignEventIds(name, keys, values)) service.AddDesignEvent(id);
}

}  // namespace ZoLib
