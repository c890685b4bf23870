#pragma once
// The game's wrapper of the design-event analytics service: design events built from an
// event's parameters, progression events and the three custom dimensions.
#include <string>
#include <vector>

#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsValue.h"

namespace ZoLib {

class GameAnalyticsHelper {
public:
    // Parameter keys, in priority order, of which the first present one joins the event name
    // instead of making its own design event. Empty in this game.
    static inline std::vector<std::string> SubCategoryPriority;

    // The service takes a second call without harm.
    static void Initialize();
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void AddCustomDimension(const std::string& key, AnalyticsManager::kCustomDimensionType dimensionType);

    static void StartGame(int stageNo);
    static void FinishGame(int score);
    static void ClearGame(int stageNo, int score);
    static void FailGame(int stageNo);
    static void QuitGame(int stageNo);

    // One design event per pair ("game_start:level_index_12"), or the bare name without pairs.
    static void SendDesignEvent(const std::string& name, const std::vector<std::string>& keys,
                                const std::vector<AnalyticsValue>& values);
    // The ids SendDesignEvent sends, in order.
    static std::vector<std::string> DesignEventIds(const std::string& name, const std::vector<std::string>& keys,
                                                   const std::vector<AnalyticsValue>& values);
};

}  // namespace ZoLib
