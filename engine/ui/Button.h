#pragma once
// A pressable UI element: its target graphic is tinted by state (normal, pressed, disabled),
// and a press released over the same button calls onClick's persistent calls and listeners.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIActions.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    template <class R> void Reflect(R& r) {
        r("normalColor", normalColor);
        r("highlightedColor", highlightedColor);
        r("pressedColor", pressedColor);
        r("disabledColor", disabledColor);
        r("colorMultiplier", colorMultiplier);
    }
};

class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    VORRO_COMPONENT(Button)

public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    // Interactable, enabled and active.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    ColorBlock colors() const { return colors_; }
    void set_colors(ColorBlock c) { colors_ = c; }
    // The graphic that shows the state (the Graphic on the same entik by default).
    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* g);

    UIEvent& onClick() { return onClick_; }
    bool isPressed() const { return pressed_; }

    // Calls onClick as a click would (when interactable).
    void Press();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ApplyTint();

    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    UIEvent onClick_;
    bool pressed_ = false;
};

}  // namespace engine
