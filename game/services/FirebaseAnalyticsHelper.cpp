#include "game/services/FirebaseAnalyticsHelper.h"

#include "engine/core/Log.h"

namespace ZoLib {

void FirebaseAnalyticsHelper::Initialize() {}
void FirebaseAnalyticsHelper::SetUserProperty(const std::string&, const std::string&) {}
void FirebaseAnalyticsHelper::StartGame(int) {}

// The arguments are built by the callers and go nowhere: this game reports no events here.
void FirebaseAnalyticsHelper::SendEvent(const std::string&, const std::string&, const AnalyticsValue&) {}
void FirebaseAnalyticsHelper::SendEvent(const std::string&, const std::vector<std::string>&,
                                        const std::vector<AnalyticsValue>&) {}

void FirebaseAnalyticsHelper::SetScreen(const std::string& screenName) {
    engine::Log::Info("FirebaseAnalyticsHelper ==== SetScreen: " + screenName);
}

}  // namespace ZoLib
