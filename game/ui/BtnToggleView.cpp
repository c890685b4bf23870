#include "game/ui/BtnToggleView.h"

#include "engine/core/Entik.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ZoLib {

void BtnToggleView::Reflect(engine::Reflector& r) {
    r("_SpriteOn", _SpriteOn);
    r("_SpriteOff", _SpriteOff);
}

void BtnToggleView::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) button = entik()->AddComponent<engine::Button>();
    // The button lives on this entik, so it never outlives the handler.
    button->onClick().AddListener([this] { Click(); });
}

void BtnToggleView::Redraw(bool flg) {
    if (auto* image = GetComponent<engine::Image>()) image->set_sprite(flg ? _SpriteOn : _SpriteOff);
}

}  // namespace ZoLib
