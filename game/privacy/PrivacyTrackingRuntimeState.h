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
    // Set by the desktop player from --link-query; absent when the game was not opened by a link.
    std::optional<std::string> launchLinkQuery;
};

}  // namespace Qv::QvL
