/*
 * Show activates the screen, pops the title and, after a further wait, calls DelegateOnNext and
 * hides the screen again. ScaleSequence builds the pop and runs its callback at the end.
 */
#include "game/ui/UIClearController.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/CallAfter.h"
#include "game/core/FloatExtension.h"
#include "game/services/AdManager.h"

using ZoLib::FloatExtension;

void UIClearController::Reflect(engine::Reflector& r) { r("_mTitleRect", _mTitleRect); }

engine::Sequence UIClearController::ScaleSequence(engine::RectTransform* rect, float delay,
                                                  std::function<void()> callback) {
    auto sequence = engine::Sequence::Create();
    if (rect) {
        // Set before the delay, so the title stays invisible until it grows to 1.2 and settles at
        // 1.0.
        rect->set_localScale(engine::Vector3::zero());
        sequence.AppendInterval(delay)
            .Append(engine::DoScale(rect->transform(), 1.2f, FloatExtension::WithTimeScale(0.2f)))
            .Append(engine::DoScale(rect->transform(), 1.0f, FloatExtension::WithTimeScale(0.05f)));
    } else {
        engine::Log::Error("ScaleSequence: no title element to pop");
        // Without a title the delay and callback still run, so the flow does not stall.
        sequence.AppendInterval(delay);
    }
    if (callback) sequence.AppendCallback(std::move(callback));
    return sequence;
}

void UIClearController::Show() {
    entik()->SetActive(true);
    // Both callbacks run later, so each checks that the screen still exists.
    engine::Ref<UIClearController> self(this);
    ScaleSequence(_mTitleRect.get(), 0.0f, [self] {
        if (!self) return;
        ZoLib::CallAfter(self.get(), FloatExtension::WithTimeScale(1.0f), [self] {
            if (!self) return;
            if (self->DelegateOnNext) self->DelegateOnNext();
            self->Hide();
        });
    });
}

void UIClearController::Hide() {
    entik()->SetActive(false);
    // The ad rectangle goes away with the screen, including when OutGameManager::AllHide calls
    // this.
    if (auto* ads = ZoLib::AdManager::I()) ads->HideRectangle();
}
