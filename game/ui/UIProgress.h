#pragma once
// The play screen's progress bar: its fill glides toward the target each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace App::Core {

class UIProgress : public engine::Component {
    VORRO_COMPONENT_NS(UIProgress, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    void SetProgress(float progress) { _mTargetProgress = progress; }
    void SetProgressImmediately(float progress);

    float targetProgress() const { return _mTargetProgress; }
    float currentProgress() const { return _mCurrentProgress; }

private:
    void SetFill(float amount);

    engine::Ref<engine::Image> _mBarImage;
    float _mTargetProgress = 0.0f;
    float _mCurrentProgress = 0.0f;
};

}  // namespace App::Core
