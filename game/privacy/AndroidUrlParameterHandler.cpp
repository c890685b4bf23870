/*
 * Reads, sets and drops one optional string in the shared runtime state; the class itself holds
 * nothing.
 */
#include "game/privacy/AndroidUrlParameterHandler.h"

#include "game/privacy/PrivacyTrackingRuntimeState.h"

namespace Qv::PTT {

std::string AndroidUrlParameterHandler::GetUrlParameter() {
    const auto& query = QvL::PrivacyTrackingRuntimeState::Current().launchLinkQuery;
    // A cleared query and a stored empty one both read as an empty string.
    return query.value_or(std::string());
}

void AndroidUrlParameterHandler::ClearUrlParameter() { QvL::PrivacyTrackingRuntimeState::Current().launchLinkQuery.reset(); }

void AndroidUrlParameterHandler::SetLaunchLinkQuery(std::string query) {
    QvL::PrivacyTrackingRuntimeState::Current().launchLinkQuery = std::move(query);
}

}  // namespace Qv::PTT
