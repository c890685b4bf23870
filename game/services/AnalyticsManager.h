#pragma once
// The single entry point through which the game reports analytics; fans each call out to the
// custom-event, design-event and app-analytics helpers and keeps the screen-name stack. A
// scene singleton created in the root scene.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/SingletonScenoid.h"
#include "game/services/AnalyticsValue.h"

namespace ZoLib {

class AnalyticsManager : public SingletonScenoid<AnalyticsManager> {
    VORRO_COMPONENT_NS(AnalyticsManager, "ZoLib")
public:
    enum kCustomDimensionType : int { ABTestName = 0, UserInfo = 1, Other = 2 };

    // Initialises the design-event service once; later calls do nothing.
    void Setup() override;
    void SetUserProperty(const std::string& name, const std::string& value);
    void AddCustomDimension(const std::string& key, kCustomDimensionType dimensionType);

    void StartGame(int stageNo);
    void FinishGame(int score);
    void ClearGame(int stageNo, int score);
    void FailGame(int stageNo);
    void QuitGame(int stageNo);

    // One parameter; an empty key or a null value sends the event without parameters.
    void SendEvent(const std::string& name, const std::string& key, const AnalyticsValue& value);
    // Parallel keys and values; arrays of different lengths drop the event silently.
    void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                   const std::vector<AnalyticsValue>& values);
    // The same from braced lists, `SendEvent("x", {"a"}, {1})`, which would otherwise also
    // read as the one-parameter form.
    void SendEvent(const std::string& name, std::initializer_list<std::string> keys,
                   std::initializer_list<AnalyticsValue> values) {
        SendEvent(name, std::vector<std::string>(keys), std::vector<AnalyticsValue>(values));
    }

    void SetScreenName(const std::string& screenName);
    void PushScreenName(const std::string& screenName);
    void PopScreenName();
    void ReplaceScreenName(const std::string& screenName);
    const std::vector<std::string>& screenNames() const { return _mScreenNames; }

    static constexpr const char* kLogPrefix = "AnalyticsManager ==== SendEvent: ";

private:
    bool _mAlreadySetup = false;
    std::vector<std::string> _mScreenNames;
};

}  // namespace ZoLib
