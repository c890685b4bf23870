/*
 * Runs the game-over screen from the background fade to the hand-over. Show activates the object
 * and starts the fade and the title animation side by side; the end of the title animation starts
 * the wait, after which the retry delegate is raised and the screen hidden. The retry button
 * raises the same delegate at once but does not hide the screen itself.
 */
#include "game/ui/UIGameOverController.h"

#include "engine/core/Entik.h"
#include "engine/tween/ValueTweens.h"
#include "game/core/CallAfter.h"
#include "game/core/FloatExtension.h"
#include "game/ui/UIClearController.h"

using ZoLib::FloatExtension;

void UIGameOverController::Reflect(engine::Reflector& r) {
    r("_mBgImage", _mBgImage);
    r("_mTitleRect", _mTitleRect);
}

void UIGameOverController::Awake() { Initialize(); }

void UIGameOverController::Initialize() {
    // A second reading could pick up the opacity that Show has already set to 0, and the fade
    // would then end at 0.
    if (_mIsInitialize) return;
    _mIsInitialize = true;
    if (_mBgImage) _mOriginalBgAlpha = _mBgImage->color().a;
}

engine::Sequence UIGameOverController::ScaleSequence(engine::RectTransform* rect, float delay,
                                                     std::function<void()> callback) {
    return UIClearController::ScaleSequence(rect, delay, std::move(callback));
}

void UIGameOverController::Show() {
    // A screen left inactive in the scene is created by the activation below; capture first.
    Initialize();
    entik()->SetActive(true);
    if (_mBgImage) {
        engine::Color c = _mBgImage->color();
        c.a = 0.0f;
        _mBgImage->set_color(c);
        engine::DoFade(_mBgImage.get(), _mOriginalBgAlpha, FloatExtension::WithTimeScale(1.0f));
    }
    if (_mTitleRect) _mTitleRect->set_localScale(engine::Vector3::zero());
    // The callbacks run later, when the screen may be gone, so they hold a Ref and test it before
    // each use.
    engine::Ref<UIGameOverController> self(this);
    ScaleSequence(_mTitleRect.get(), 0.0f, [self] {
        if (!self) return;
        ZoLib::CallAfter(self.get(), FloatExtension::WithTimeScale(1.0f), [self] {
            if (!self) return;
            if (self->DelegateOnRetry) self->DelegateOnRetry();
            self->Hide();
        });
    });
}

void UIGameOverController::Hide() { entik()->SetActive(false); }

void UIGameOverController::OnClickRetry() {
    if (DelegateOnRetry) DelegateOnRetry();
}
