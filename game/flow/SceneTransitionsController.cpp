/*
 * Moves one material value to cover and uncover the screen. TransitionIn and TransitionOut both go
 * through Run, which shows the cover, writes the starting threshold and tweens it to the end
 * value. They share the single _mTween, which Run, PrepareTransitionIn and Disable kill before
 * they touch the cover, so an earlier transition cannot go on writing over a later one. Without a
 * cover image the setters do nothing and Threshold reads 0.
 */
#include "game/flow/SceneTransitionsController.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/tween/ValueTweens.h"

namespace App::Core {

void SceneTransitionsController::Awake() {
    // The cover writes its threshold into its own copy, never into the shared material asset.
    engine::Image* image = _mCoverImage.get();
    if (!image) {
        engine::Log::Warning("SceneTransitionsController: no cover image set; transitions only call back");
        return;
    }
    auto shared = image->material();
    auto own = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>("UI/Transition");
    // A material without the property starts at 1, fully covered; one that has it keeps its own
    // value.
    if (!own->HasProperty(kThreshold)) own->SetFloat(kThreshold, 1.0f);
    image->set_material(std::move(own));
}

engine::Material* SceneTransitionsController::CoverMaterial() {
    engine::Image* image = _mCoverImage.get();
    return image && image->material() ? image->material().get() : nullptr;
}

float SceneTransitionsController::Threshold() const {
    engine::Image* image = _mCoverImage.get();
    return image && image->material() ? image->material()->GetFloat(kThreshold) : 0.0f;
}

bool SceneTransitionsController::CoverActive() const {
    engine::Image* image = _mCoverImage.get();
    return image && image->entik()->activeSelf();
}

void SceneTransitionsController::SetThreshold(float value) {
    if (engine::Material* m = CoverMaterial()) m->SetFloat(kThreshold, value);
}

void SceneTransitionsController::SetCoverActive(bool active) {
    if (engine::Image* image = _mCoverImage.get()) image->entik()->SetActive(active);
}

void SceneTransitionsController::PrepareTransitionIn() {
    // Killed first, or a running tween would overwrite the 1 set below.
    _mTween.Kill(false);
    SetCoverActive(true);
    SetThreshold(1.0f);
}

void SceneTransitionsController::Run(float from, float to, float duration, std::function<void()> done) {
    _mTween.Kill(false);
    SetCoverActive(true);
    // DoFloat is given a getter, a setter and the end value but no start, so the start has to be
    // in the material before the tween reads it.
    SetThreshold(from);
    engine::Ref<SceneTransitionsController> self(this);
    _mTween = engine::DoFloat([self] { return self ? self->Threshold() : 0.0f; },
                              [self](float v) {
                                  if (self) self->SetThreshold(v);
                              },
                              to, duration)
                  .SetLink(this)
                  .OnComplete(std::move(done));
}

void SceneTransitionsController::TransitionIn(float duration, Callback callback) {
    Run(1.0f, 0.0f, duration, [this, callback = std::move(callback)] {
        // Hidden before the callback runs: a callback that starts another transition shows the
        // cover again, and hiding it afterwards would undo that.
        SetCoverActive(false);
        if (callback) callback();
    });
}

void SceneTransitionsController::TransitionOut(float duration, Callback callback) {
    Run(0.0f, 1.0f, duration, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

void SceneTransitionsController::Disable() {
    _mTween.Kill(false);
    SetCoverActive(false);
}

}  // namespace App::Core
