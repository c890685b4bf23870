/*
 * Fits the camera to the screen's shape once, on Awake, by rescaling its current size or angle
 * against the designed aspect. Calling Adjust again would scale the already scaled value.
 */
#include "game/ui/CameraAdjustFieldOfView.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace ZoLib {

void CameraAdjustFieldOfView::Reflect(engine::Reflector& r) {
    r("BaseAspectWidth", BaseAspectWidth);
    r("BaseAspectHeight", BaseAspectHeight);
}

void CameraAdjustFieldOfView::Awake() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error("CameraAdjustFieldOfView: '" + entik()->name() + "' has no Camera");
        return;
    }
    Adjust(*camera, engine::Screen::width(), engine::Screen::height());
}

void CameraAdjustFieldOfView::Adjust(engine::Camera& camera, int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || BaseAspectWidth <= 0 || BaseAspectHeight <= 0) {
        engine::Log::Error("CameraAdjustFieldOfView: no screen size; the view is left as designed");
        return;
    }
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    float bw = static_cast<float>(BaseAspectWidth), bh = static_cast<float>(BaseAspectHeight);
    if (camera.orthographic()) {
        // Keeps the visible width constant: a 750 x 1624 screen multiplies the size by 1624 /
        // 1334, about 1.22, and a wider screen shrinks it.
        camera.set_orthographicSize(camera.orthographicSize() * (bw / bh) / (w / h));
        return;
    }
    float base = bh / bw;
    float screen = h / w;
    // Only taller screens change the angle, in direct proportion: 60 degrees becomes about 73 at
    // 750 x 1624.
    if (base < screen) camera.set_fieldOfView(camera.fieldOfView() * screen / base);
}

}  // namespace ZoLib
