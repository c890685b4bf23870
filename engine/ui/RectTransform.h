#pragma once
// The layout rectangle of a UI element, relative to its parent's rectangle: anchors (fractions
// of the parent), pivot (fraction of its own size), size delta and anchored position, or the
// equivalent edge offsets. The entik's Transform adds scale and a rotation about z around the
// pivot; its position is not used by UI elements. Canvas units, y up; a root canvas spans the
// screen in units of pixels / scale factor.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    VORRO_COMPONENT(RectTransform)

public:
    void Reflect(Reflector& r) override;

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vector2 v) {
        anchorMin_ = v;
        held_ = false;
    }
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vector2 v) {
        anchorMax_ = v;
        held_ = false;
    }
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 v) {
        pivot_ = v;
        held_ = false;
    }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vector2 v) {
        sizeDelta_ = v;
        held_ = false;
    }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(Vector2 v) {
        anchoredPosition_ = v;
        held_ = false;
    }
    // Lower-left corner relative to the lower-left anchor, and upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void set_offsetMax(Vector2 v);
    // Resizes along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The Transform's scale and rotation, for convenience.
    Vector3 localScale() const;
    void set_localScale(Vector3 s);

    // This element's rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    // From this element's space to screen pixels (origin at the bottom-left).
    Affine2D localToScreen() const;
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // While held, rect() and localToScreen() give what they came to when the layout was held,
    // without walking up the parents again: for a pass over a whole hierarchy that moves
    // nothing in it (drawing, hit tests), holding parents before children. Changing this
    // element's own layout lets go of it.
    void HoldLayout();
    void ReleaseLayout() { held_ = false; }

    RectTransform* parentRect() const;
    // The root canvas this element is drawn on, if any.
    Canvas* rootCanvas() const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_;
    bool held_ = false;
    Rect heldRect_;
    Affine2D heldToScreen_;
};

}  // namespace engine
