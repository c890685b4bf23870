#pragma once
// A full-screen blur on a camera that fades in and out: three passes through the blur material,
// down to a quarter and an eighth of the screen and back up, so its cost stays small whatever
// the strength.
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

class FastBlur : public engine::Component {
    VORRO_COMPONENT(FastBlur)
public:
    void Reflect(engine::Reflector& r) override;

    // Enables the effect and fades the blur in from nothing over `duration` seconds.
    void StartBlur(float duration);
    // Fades the blur out over `duration` seconds, then switches the effect and the component off.
    void EndBlur(float duration);

    bool HasRenderImage() const override { return true; }
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

    bool isBlurOn() const { return _mBlueOn; }
    float currentBlurSize() const { return _mCurrentBlurSize; }
    float blurSize() const { return _blurSize; }
    void set_blurSize(float size) { _blurSize = size; }
    const std::shared_ptr<engine::Material>& material() const { return _material; }
    void set_material(std::shared_ptr<engine::Material> material) {
        _material = std::move(material);
    }

private:
    void Fade(float from, float to, float duration);

    float _blurSize = 10.0f;
    std::shared_ptr<engine::Material> _material;
    bool _mBlueOn = false;
    float _mCurrentBlurSize = 0.0f;
    // The running fade, so a new fade replaces it instead of fighting it.
    engine::Tween _mFade;
    bool _mReportedNoMaterial = false;
};
