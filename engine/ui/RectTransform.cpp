/*
 * Finds an element's place by recursion. rect() derives its size from the nearest parent rectangle
 * and localToScreen() chains its placement onto that parent's map; both end at a root canvas, or
 * at the plain screen when no ancestor has a RectTransform. Corners and hit tests combine the two.
 * Unless the layout is held, each query walks up the hierarchy again, and the setters drop the
 * held copy so that the next query recomputes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Entik.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 ScreenSize() {
    auto& rs = Runtime::Current().Module<RenderSystem>();
    return {static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
}

// A root canvas's own rectangle and placement.
bool IsRootCanvasOf(const Component& c) {
    Canvas* canvas = c.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

}  // namespace

void RectTransform::Reflect(Reflector& r) {
    r("anchorMin", anchorMin_);
    r("anchorMax", anchorMax_);
    r("pivot", pivot_);
    r("sizeDelta", sizeDelta_);
    r("anchoredPosition", anchoredPosition_);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves one corner while the opposite one stays. With size 100, pivot 0.5 and position 0, setting
// x to -70 gives delta -20, size 120 and position -10, so offsetMax remains -10 + 60 = 50.
void RectTransform::set_offsetMin(Vector2 v) {
    held_ = false;
    Vector2 delta = v - offsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += Mul(delta, Vector2{1, 1} - pivot_);
}

void RectTransform::set_offsetMax(Vector2 v) {
    held_ = false;
    Vector2 delta = v - offsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += Mul(delta, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    held_ = false;
    Rect parent = parentRect() ? parentRect()->rect() : Rect{};
    // The anchors already contribute their share of the parent: for a width of 300 in a 400-wide
    // parent with anchors 0 and 1, the delta is -100.
    if (axis == 0) sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
}

Vector3 RectTransform::localScale() const { return transform()->localScale(); }
void RectTransform::set_localScale(Vector3 s) {
    held_ = false;
    transform()->set_localScale(s);
}

void RectTransform::HoldLayout() {
    // Cleared first so that both queries compute afresh instead of returning the previous held
    // values. Later changes to a parent, or made directly on the Transform, do not clear the flag.
    held_ = false;
    Rect r = rect();
    Affine2D m = localToScreen();
    heldRect_ = r;
    heldToScreen_ = m;
    held_ = true;
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->entik()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->entik()->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::rect() const {
    if (held_) return heldRect_;
    // A root canvas takes its size from the screen and ignores its own anchors, pivot and size
    // delta: 1080 pixels at scale 1.44 make 750 units.
    if (IsRootCanvasOf(*this)) {
        Vector2 size = ScreenSize() / GetComponent<Canvas>()->scaleFactor();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    Rect parent;
    if (RectTransform* p = parentRect()) {
        parent = p->rect();
    } else {
        Vector2 s = ScreenSize();
        parent = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    // Anchors that coincide make sizeDelta the size itself; anchors 0 and 1 in a 400-wide parent
    // with a delta of -20 give 380.
    Vector2 size = Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Affine2D RectTransform::localToScreen() const {
    if (held_) return heldToScreen_;
    if (IsRootCanvasOf(*this)) {
        float sf = GetComponent<Canvas>()->scaleFactor();
        return Affine2D::Translate(ScreenSize() * 0.5f) * Affine2D::Scale({sf, sf});
    }
    Affine2D parentToScreen;
    Rect parent;
    if (RectTransform* p = parentRect()) {
        parentToScreen = p->localToScreen();
        parent = p->rect();
    } else {
        Vector2 s = ScreenSize();
        parentToScreen = Affine2D::Translate(s * 0.5f);
        parent = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    Vector2 refMin = parent.min() + Mul(parent.size(), anchorMin_);
    Vector2 refMax = parent.min() + Mul(parent.size(), anchorMax_);
    // The pivot fraction also picks the reference point between the anchors: with anchors at -200
    // and 200, pivot 0 starts from -200 and pivot 0.5 from 0.
    Vector2 pivotAt = refMin + Mul(refMax - refMin, pivot_) + anchoredPosition_;
    Vector3 scale = transform()->localScale();
    float angle = transform()->localEulerAngles().z;
    // The rightmost map applies first. Scale and rotation act while the pivot is still at the
    // origin, so they turn and size the element around it; translating earlier would swing it
    // around the parent's origin.
    return parentToScreen * Affine2D::Translate(pivotAt) * Affine2D::Rotate(angle) * Affine2D::Scale({scale.x, scale.y});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Affine2D m = localToScreen();
    Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vector2 s = m.Apply(p[i]);
        corners[i] = {s.x, s.y, 0};
    }
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const { return localToScreen().Inverse().Apply(screenPoint); }

// Comparing in the element's own space lets a rotated element be hit by its real outline, not its
// bounding box. Points on the edge count as inside.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Rect r = rect();
    Vector2 local = ScreenToLocal(screenPoint);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
