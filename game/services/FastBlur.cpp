/*
 * Fades a blur strength with a tween and applies it to the camera image in three material passes.
 * Starting and ending a blur both go through one fade, whose steps write the current size that the
 * render callback reads. The on flag gates rendering and stays set through the fade-out.
 */
#include "game/services/FastBlur.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Screen.h"

void FastBlur::Reflect(engine::Reflector& r) {
    r("_blurSize", _blurSize);
    r("_material", _material);
}

void FastBlur::StartBlur(float duration) {
    set_enabled(true);
    _mBlueOn = true;
    _mCurrentBlurSize = 0.0f;
    Fade(0.0f, 1.0f, duration);
}

void FastBlur::EndBlur(float duration) {
    Fade(1.0f, 0.0f, duration);
    // Attaches to the tween that Fade has just stored, so Fade must run first; the blur stays on
    // until the fade ends.
    _mFade.OnComplete([this] {
        _mBlueOn = false;
        set_enabled(false);
    });
}

void FastBlur::Fade(float from, float to, float duration) {
    _mFade.Kill();
    _mFade = engine::DoValue(from, to, duration, [this](float v) {
                 // Multiplies at each step, so a changed _blurSize takes effect mid-fade; with
                 // size 10, the halfway value 0.5 gives 5.
                 _mCurrentBlurSize = _blurSize * v;
             }).SetLink(this);
}

void FastBlur::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // Off, the image passes unchanged (the renderer hands over a copy of the source).
    if (!_mBlueOn) return;
    if (!_material) {
        // The callback runs for every rendered image, so the flag keeps the error to one log line.
        if (!_mReportedNoMaterial)
            engine::Log::Error("FastBlur on '" + name() +
                               "': no blur material set; the image is not blurred");
        _mReportedNoMaterial = true;
        return;
    }
    _material->SetFloat("_BlurSize", _mCurrentBlurSize);
    int width = engine::Screen::width(), height = engine::Screen::height();
    // Integer division: a 1920 by 1080 screen gives 480 by 270 here and 240 by 135 below.
    engine::RenderTexture* quarter = engine::RenderTexture::GetTemporary(width / 4, height / 4, 0);
    engine::RenderTexture* eighth = engine::RenderTexture::GetTemporary(width / 8, height / 8, 0);
    engine::Graphics::Blit(source, *quarter, _material.get());
    engine::Graphics::Blit(*quarter, *eighth, _material.get());
    engine::Graphics::Blit(*eighth, destination, _material.get());
    engine::RenderTexture::ReleaseTemporary(quarter);
    engine::RenderTexture::ReleaseTemporary(eighth);
}
