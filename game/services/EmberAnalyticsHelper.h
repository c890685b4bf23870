#pragma once
// The game's wrapper of the custom-event analytics service.
#include <string>

#include "game/services/AnalyticsValue.h"

namespace ZoLib {

class EmberAnalyticsHelper {
public:
    // The service keeps no progression; these are empty.
    static void StartGame(int stageNo);
    static void FinishGame(int score);
    static void ClearGame(int stageNo, int score);
    static void FailGame(int stageNo);
    static void QuitGame(int stageNo);

    // One parameter; an empty key or a null value sends the event without parameters.
    static void SendEvent(const std::string& name, const std::string& key, const AnalyticsValue& value);
    // A dictionary (a JSON object, in its order) of named parameters, sent also when empty.
    static void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters);
};

}  // namespace ZoLib
