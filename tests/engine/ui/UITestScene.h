/*
 * Builds a runtime that draws into memory through a software backend, with one canvas as the root
 * for UI elements. A test adds rects and images under that canvas, lets Render advance the game by
 * one frame, and then asks for single pixels. Pixel reads the copy of the screen that the last
 * Render made, so changes show up only after another Render.
 */
#pragma once
// A software-rendered screen with one canvas, and helpers to add UI elements and read pixels.
#include <memory>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {

class UITestScene {
public:
    UITestScene(int width, int height) {
        rt.Module<RenderSystem>().SetBackend(CreateSoftwareRenderBackend(width, height));
        auto* e = Entik::Create("Canvas");
        e->AddComponent<RectTransform>();
        canvas = e->AddComponent<Canvas>();
        scaler = e->AddComponent<CanvasScaler>();
    }

    // A null parent hangs the rect directly under the canvas. Anchors {0, 0} to {1, 1} with a zero
    // sizeDelta make it fill its parent.
    RectTransform* AddRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 sizeDelta, Vector2 anchoredPosition) {
        auto* e = Entik::Create(name, parent ? parent : canvas->transform());
        auto* r = e->AddComponent<RectTransform>();
        r->set_anchorMin(anchorMin);
        r->set_anchorMax(anchorMax);
        r->set_pivot(pivot);
        r->set_sizeDelta(sizeDelta);
        r->set_anchoredPosition(anchoredPosition);
        return r;
    }

    Image* AddImage(RectTransform* r, Color c) {
        auto* image = r->entik()->AddComponent<Image>();
        image->set_color(c);
        return image;
    }

    void Resize(int w, int h) { rt.Module<RenderSystem>().SetScreenSize(w, h); }

    // This runs a real frame, so game time moves on as well. The texture is made anew at the
    // current screen size, which is how a Resize reaches the copy.
    void Render() {
        rt.Frame();
        auto& rs = rt.Module<RenderSystem>();
        frame = std::make_unique<RenderTexture>(rs.screenWidth(), rs.screenHeight());
        rs.backend().ReadPixels({0, 0, rs.screenWidth(), rs.screenHeight()}, *frame);
    }

    // y up from the bottom.
    Color32 Pixel(float x, float y) const { return frame->GetPixel(static_cast<int>(x), static_cast<int>(y)); }

    Runtime rt;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    // Null until the first Render.
    std::unique_ptr<RenderTexture> frame;
};

// Both ends of the tolerance count as a match: with 8, an expected 0 accepts 0 to 8. Alpha is not
// compared.
inline bool IsColor(Color32 c, int r, int g, int b, int tolerance = 8) {
    auto near = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

}  // namespace engine::testing
