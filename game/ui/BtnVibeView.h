#pragma once
// The settings panel's vibration button: shows the vibration switch and flips it.
#include "game/ui/BtnToggleView.h"

namespace ZoLib {

class BtnVibeView : public BtnToggleView {
    VORRO_COMPONENT_NS(BtnVibeView, "ZoLib")
public:
    void Start() override;
    void Click() override;
};

}  // namespace ZoLib
