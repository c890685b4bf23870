#pragma once
// Reads the launching link's query for "optout": "1" stores tracking as not approved, any
// other value as approved, and either makes the decision final. It keeps its object across
// scene loads and looks again whenever the app returns from the background. A link counts once,
// when it comes: it is taken when read, so a later resume cannot bring an old answer back over a
// newer one. Before the consent flow has decided, the flow passes the stored answer on; after,
// the services are told at once.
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
