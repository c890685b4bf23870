/*
 * Routes game reports to three helpers, with a different set for each kind of call. Progression
 * calls and custom dimensions go to the design-event helper alone. A one-parameter event goes to
 * the custom-event and app-analytics helpers, a list event to the custom-event and design-event
 * ones. The last entry of the screen-name list is the current screen, and every change to it is
 * passed on at once.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "game/services/EmberAnalyticsHelper.h"
#include "game/services/FirebaseAnalyticsHelper.h"
#include "game/services/GameAnalyticsHelper.h"

namespace ZoLib {

void AnalyticsManager::Setup() {
    if (_mAlreadySetup) return;
    _mAlreadySetup = true;
    GameAnalyticsHelper::Initialize();
}

void AnalyticsManager::SetUserProperty(const std::string&, const std::string&) {}

void AnalyticsManager::AddCustomDimension(const std::string& key, kCustomDimensionType dimensionType) {
    GameAnalyticsHelper::AddCustomDimension(key, dimensionType);
}

void AnalyticsManager::StartGame(int stageNo) { GameAnalyticsHelper::StartGame(stageNo); }
void AnalyticsManager::FinishGame(int score) { GameAnalyticsHelper::FinishGame(score); }
void AnalyticsManager::ClearGame(int stageNo, int score) { GameAnalyticsHelper::ClearGame(stageNo, score); }
void AnalyticsManager::FailGame(int stageNo) { GameAnalyticsHelper::FailGame(stageNo); }
void AnalyticsManager::QuitGame(int) {}

// Makes no design event, unlike the list form. The log line reads name/key/value, and a null value
// leaves nothing after the last slash.
void AnalyticsManager::SendEvent(const std::string& name, const std::string& key, const AnalyticsValue& value) {
    EmberAnalyticsHelper::SendEvent(name, key, value);
    FirebaseAnalyticsHelper::SendEvent(name, key, value);
    engine::Log::Info(kLogPrefix + name + "/" + key + "/" + AnalyticsValueText(value));
}

void AnalyticsManager::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                 const std::vector<AnalyticsValue>& values) {
    // Both loops index values by the positions of keys, so unequal lengths must stop here.
    if (keys.size() != values.size()) return;
    std::string log = kLogPrefix + name;
    for (size_t i = 0; i < keys.size(); ++i) log += "/ " + keys[i] + ":" + AnalyticsValueText(values[i]);
    // Filled by assignment: a repeated key keeps its last value.
    nlohmann::ordered_json dictionary = nlohmann::ordered_json::object();
    for (size_t i = 0; i < keys.size(); ++i) dictionary[keys[i]] = values[i];
    EmberAnalyticsHelper::SendEvent(name, dictionary);
    // Takes the raw lists rather than the dictionary, so a repeated key can still yield two design
    // events.
    GameAnalyticsHelper::SendDesignEvent(name, keys, values);
    engine::Log::Info(log);
}

void AnalyticsManager::SetScreenName(const std::string& screenName) {
    _mScreenNames.clear();
    _mScreenNames.push_back(screenName);
    FirebaseAnalyticsHelper::SetScreen(screenName);
}

void AnalyticsManager::PushScreenName(const std::string& screenName) {
    _mScreenNames.push_back(screenName);
    FirebaseAnalyticsHelper::SetScreen(screenName);
}

void AnalyticsManager::PopScreenName() {
    // The bottom entry is never popped, so back() below has an element to read; popping {Home,
    // Shop} reports Home again.
    if (_mScreenNames.size() <= 1) return;
    _mScreenNames.pop_back();
    FirebaseAnalyticsHelper::SetScreen(_mScreenNames.back());
}

void AnalyticsManager::ReplaceScreenName(const std::string& screenName) {
    // Keeps the depth unchanged, except on an empty list, where this acts as a push.
    if (!_mScreenNames.empty()) _mScreenNames.pop_back();
    _mScreenNames.push_back(screenName);
    FirebaseAnalyticsHelper::SetScreen(screenName);
}

}  // namespace ZoLib
