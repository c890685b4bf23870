/*
 * Turns pointer events into a pressed flag and a click, and the resulting state into a tint on the
 * target graphic. Pointer handlers and OnDisable retint at once; LateUpdate repeats it every
 * frame, which picks up setters that only store values.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Button::Reflect(Reflector& r) {
    r("interactable", interactable_);
    r("colors", colors_);
    r("targetGraphic", targetGraphic_);
    r("onClick", onClick_.persistentCalls);
}

void Button::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

Graphic* Button::targetGraphic() const { return targetGraphic_.get(); }
void Button::set_targetGraphic(Graphic* g) { targetGraphic_ = g; }

void Button::ApplyTint() {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    // Disabled outranks pressed: a button made non-interactable mid-press shows disabledColor.
    Color c = !IsInteractable() ? colors_.disabledColor : pressed_ ? colors_.pressedColor : colors_.normalColor;
    float m = colors_.colorMultiplier;
    g->set_tint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Button::Press() {
    if (!IsInteractable()) return;
    Trace::Write("ui_click", {{"name", name()}});
    onClick_.Invoke();
    // Runs after onClick's own calls, and is skipped when there is no current runtime or it has no
    // UISystem.
    if (auto* ui = Runtime::HasCurrent() ? Runtime::Current().FindModule<UISystem>() : nullptr)
        ui->NotifyButtonClicked(this);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    // Unconditional, unlike the press, so a button disabled while held does not stay pressed.
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
