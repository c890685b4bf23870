#pragma once
// The settings panel's sound button: shows the sound switch and flips it; the music follows.
#include "game/ui/BtnToggleView.h"

namespace ZoLib {

class BtnSoundView : public BtnToggleView {
    VORRO_COMPONENT_NS(BtnSoundView, "ZoLib")
public:
    void Start() override;
    void Click() override;
};

}  // namespace ZoLib
