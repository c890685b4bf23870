#pragma once
// Keeps a UI panel clear of a screen cut-out: moves its top and bottom edges in by the offsets
// for the kind of screen it starts on.
#include "engine/core/Component.h"
#include "game/ui/ViewAreaOffset.h"

namespace ZoLib {

class AdjustResolutionRectTransform : public engine::Component {
    VORRO_COMPONENT_NS(AdjustResolutionRectTransform, "ZoLib")
public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // The offsets for the current screen.
    ViewAreaOffset ChooseOffset() const;

    ViewAreaOffset NormalOffset;
    ViewAreaOffset iPhoneXPortraitOffset;
    ViewAreaOffset iPhoneXLandscapeOffset;
};

}  // namespace ZoLib
