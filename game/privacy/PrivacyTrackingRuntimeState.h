#pragma once
// What the privacy library keeps for the whole run, one per runtime: the consent controller
// (registered by the first one created) and, on the desktop, the query of the launching link.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineModule.h"

namespace Qv::QvL {

class PrivacyTrackingConsent;

class PrivacyTrackingRuntimeState : public engine::EngineModule {
public:
    static PrivacyTrackingRuntimeState& Current();

    std::shared_ptr<PrivacyTrackingConsent> controller;
    // Set by the desktop player from --link-query (or a test, for a link that comes later);
    // absent when the game was not opened by a link, and again once the link has been read.
    std::optional<std::string> launchLinkQuery;
    // The consent flow has handed its decision to the privacy tools: from then on a change of
    // the answer reaches the services at once.
    bool toolsInformed = false;
};

}  // namespace Qv::QvL
