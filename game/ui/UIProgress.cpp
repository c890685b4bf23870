/*
 * Moves the bar's fill toward its target by a share of the remaining distance each frame. Update
 * does the moving; the immediate form sets the target and the current value together, which leaves
 * Update nothing to do.
 */
#include "game/ui/UIProgress.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace App::Core {

void UIProgress::Reflect(engine::Reflector& r) { r("_mBarImage", _mBarImage); }

void UIProgress::Awake() {
    // The bar is drawn filled from the left whatever the scene set.
    if (_mBarImage && _mBarImage->type() != engine::ImageType::Filled) {
        _mBarImage->set_type(engine::ImageType::Filled);
        _mBarImage->set_fillMethod(engine::FillMethod::Horizontal);
        _mBarImage->set_fillOrigin(0);
    }
    SetFill(0.0f);
}

void UIProgress::SetProgressImmediately(float progress) {
    _mTargetProgress = progress;
    _mCurrentProgress = progress;
    SetFill(progress);
}

void UIProgress::Update() {
    if (engine::Mathf::Approximately(_mCurrentProgress, _mTargetProgress)) return;
    // At 0.05 s a frame the share is 0.2, so a bar at 0 with target 1 goes to 0.2, then 0.36. The
    // cap at 1 keeps frames longer than 0.25 s from overshooting.
    _mCurrentProgress += (_mTargetProgress - _mCurrentProgress) * std::min(engine::Time::deltaTime() * 4.0f, 1.0f);
    SetFill(_mCurrentProgress);
}

void UIProgress::SetFill(float amount) {
    if (_mBarImage) _mBarImage->set_fillAmount(amount);
}

}  // namespace App::Core
