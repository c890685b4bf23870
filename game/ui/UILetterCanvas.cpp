/*
 * Compares the screen's height-to-width ratio with the designed one when the object is created,
 * and either destroys the object or sizes its bars.
 */
#include "game/ui/UILetterCanvas.h"

#include "engine/core/Entik.h"
#include "engine/ui/Screen.h"

namespace App::Core {

void UILetterCanvas::Reflect(engine::Reflector& r) {
    r("BaseAspectWidth", BaseAspectWidth);
    r("BaseAspectHeight", BaseAspectHeight);
    r("_mLeftLetterRect", _mLeftLetterRect);
    r("_mRightLetterRect", _mRightLetterRect);
}

bool UILetterCanvas::NeedsBars(int screenWidth, int screenHeight) const {
    // A width of 0 or less gives no usable ratio and counts as needing no bars.
    if (screenWidth <= 0 || BaseAspectWidth <= 0) return false;
    // The base ratio is 1334 / 750, about 1.78. A 1536 x 2048 screen gives 1.33 and gets bars; a
    // 1080 x 2340 screen gives 2.17 and gets none.
    float base = static_cast<float>(BaseAspectHeight) / static_cast<float>(BaseAspectWidth);
    float screen = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    return base > screen;
}

void UILetterCanvas::Awake() {
    int width = engine::Screen::width();
    if (!NeedsBars(width, engine::Screen::height())) {
        engine::Object::Destroy(entik());
        return;
    }
    for (auto* bar : {_mLeftLetterRect.get(), _mRightLetterRect.get()})
        if (bar) bar->SetSizeWithCurrentAnchors(0, static_cast<float>(width));
}

}  // namespace App::Core
