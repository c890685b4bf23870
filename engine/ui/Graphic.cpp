/*
 * Makes sure a graphic has a RectTransform and passes canvas lookups and hit tests on to it,
 * answering null or no hit without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Entik.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(Reflector& r) {
    r("color", color_);
    r("raycastTarget", raycastTarget_);
    r("material", material_);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) entik()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    auto* rt = rectTransform();
    return rt ? rt->rootCanvas() : nullptr;
}

// Only the rectangle decides here; raycastTarget is not consulted.
bool Graphic::Raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
