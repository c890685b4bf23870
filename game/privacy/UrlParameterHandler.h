#pragma once
// Reads the launching link's query for "optout": "1" stores tracking as not approved, any
// other value as approved, and either makes the decision final. It keeps its object across
// scene loads and looks again whenever the app returns from the background; the services hear
// of a change at the next consent initialisation.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Qv::PTT {

class UrlParameterHandler final : public engine::Component {
    VORRO_COMPONENT_NS(UrlParameterHandler, "Qv.PTT")

public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void CheckUrlParameter();
    // "a=1&b=2": pieces at "&", each split at every "="; only pieces of exactly two parts count,
    // a later key replacing an earlier one.
    static std::map<std::string, std::string> ParseQuery(const std::string& parameter);
};

}  // namespace Qv::PTT
