/*
 * Keeps enabled canvases registered with the UI system and answers what layout asks of a canvas:
 * its screen rectangle, its scale factor and whether another canvas sits above it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Reflect(Reflector& r) {
    r("renderMode", renderMode_);
    r("sortingOrder", sortingOrder_);
    r("worldCamera", worldCamera_);
    r("scaleFactor", scaleFactor_);
}

void Canvas::OnEnable() { Runtime::Current().Module<UISystem>().Register(this); }

void Canvas::OnDisable() {
    // Unlike OnEnable, this accepts that the UI system may be absent, in which case there is
    // nothing to unregister from.
    if (auto* ui = Runtime::Current().FindModule<UISystem>()) ui->Unregister(this);
}

// An overlay canvas hides its stored camera but keeps it, so switching the mode back brings it out
// again.
Camera* Canvas::worldCamera() const { return renderMode_ == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera_.get(); }
void Canvas::set_worldCamera(Camera* c) { worldCamera_ = c; }

float Canvas::scaleFactor() const {
    // A scaler on the canvas decides, from the screen as it is now.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled() && isRootCanvas()) {
        Rect r = pixelRect();
        return scaler->ComputeScaleFactor(r.width, r.height);
    }
    // Reached with no scaler, a disabled one, or on a nested canvas.
    return scaleFactor_;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent so that the canvas does not find itself.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->entik()->GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::pixelRect() const {
    auto& rs = Runtime::Current().Module<RenderSystem>();
    return {0, 0, static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
}

}  // namespace engine
