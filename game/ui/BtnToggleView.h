#pragma once
// A two-state button image (on/off sprites); derived buttons decide what a tap switches.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace ZoLib {

class BtnToggleView : public engine::Component {
    VORRO_COMPONENT_NS(BtnToggleView, "ZoLib")
public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    virtual void Click() {}
    void Redraw(bool flg);

protected:
    std::shared_ptr<engine::Texture2D> _SpriteOn;
    std::shared_ptr<engine::Texture2D> _SpriteOff;
};

}  // namespace ZoLib
