#pragma once
// The game's wrapper of the app-analytics service. The game sends it nothing: its operations
// are empty, and setting the screen only writes a log line.
#include <string>
#include <vector>

#include "game/services/AnalyticsValue.h"

namespace ZoLib {

class FirebaseAnalyticsHelper {
public:
    static void Initialize();
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void StartGame(int stageNo);
    static void SendEvent(const std::string& name, const std::string& key, const AnalyticsValue& value);
    static void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                          const std::vector<AnalyticsValue>& values);
    // Logs "FirebaseAnalyticsHelper ==== SetScreen: " + the name.
    static void SetScreen(const std::string& screenName);
};

}  // namespace ZoLib
