/*
 * Sets the canvas scaler's match once, on Awake, from the screen's height/width ratio. A scaler
 * set in the scene is preferred to one found on the same entik.
 */
#include "game/ui/CanvasScalePresenter.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Screen.h"

void CanvasScalePresenter::Reflect(engine::Reflector& r) { r("_canvasScaler", _canvasScaler); }

float CanvasScalePresenter::MatchFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return 0.0f;
    float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    // The range runs downward, so 800 x 1200 (ratio 1.5) gives about 0.625.
    return engine::Mathf::Clamp01(engine::Mathf::InverseLerp(1.77777f, 1.33333f, ratio));
}

void CanvasScalePresenter::Awake() {
    if (!_canvasScaler) _canvasScaler = GetComponent<engine::CanvasScaler>();
    if (!_canvasScaler) {
        engine::Log::Error("CanvasScalePresenter: '" + entik()->name() + "' has no CanvasScaler");
        return;
    }
    _canvasScaler->set_matchWidthOrHeight(MatchFor(engine::Screen::width(), engine::Screen::height()));
}
