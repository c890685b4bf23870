#pragma once
// On the developer-links label: a tap on a link opens its address in the browser; a tap
// anywhere else on the label does nothing.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Qv::QvL {

class DialogLink final : public engine::Component, public engine::IPointerClickHandler {
    VORRO_COMPONENT_NS(DialogLink, "Qv.QvL")

public:
    void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace Qv::QvL
