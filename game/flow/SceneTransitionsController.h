#pragma once
// The full-screen cover faded in and out around every stage change: an image whose material's
// "_Threshold" runs from 1 (covered) to 0 (clear).
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace App::Core {

class SceneTransitionsController : public engine::Component {
    VORRO_COMPONENT_NS(SceneTransitionsController, "App.Core")

public:
    using Callback = std::function<void()>;
    static constexpr const char* kThreshold = "_Threshold";

    void Reflect(engine::Reflector& r) override { r("_mCoverImage", _mCoverImage); }
    void Awake() override;
    // For covers built in code; a scene sets the field.
    void set_CoverImage(engine::Image* image) { _mCoverImage = image; }

    // The cover shown completely, at once.
    void PrepareTransitionIn();
    // Uncovers the screen over `duration` seconds of game time, hides the cover, then calls back.
    void TransitionIn(float duration, Callback callback = {});
    // Covers the screen over `duration`, then calls back; the cover stays up.
    void TransitionOut(float duration, Callback callback = {});
    void Disable();

    float Threshold() const;
    bool CoverActive() const;

private:
    engine::Material* CoverMaterial();
    void SetThreshold(float value);
    void SetCoverActive(bool active);
    void Run(float from, float to, float duration, std::function<void()> done);

    engine::Ref<engine::Image> _mCoverImage;
    engine::Tween _mTween;
};

}  // namespace App::Core
