/*
 * Holds the registered canvases and puts them through one traversal that serves drawing, hit
 * testing and the list of opaque areas. Each pass takes the canvases from canvases(), gathers a
 * canvas's graphics with CollectGraphics while its layouts are held, and must end with
 * ReleaseLayouts. Draw turns the graphics into screen triangles, while RaycastAll walks the same
 * lists backwards. OnFrameBegin feeds mouse and touches to PointerDown and PointerUp, which share
 * presses_, keyed by pointer id. Points are y up throughout and are flipped to y down only for the
 * renderer.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kOverlayOrder = 100;

// Climbs from the hit graphic towards the root, so the nearest entik with an enabled handler wins,
// and within one entik the first such component. A label inside a button therefore passes its hit
// to the button. A null hit gives null.
template <class Handler> Component* FindHandler(Graphic* hit) {
    if (!hit) return nullptr;
    for (Transform* t = hit->transform(); t; t = t->parent())
        for (auto& c : t->entik()->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// A vertex colour times a tint can leave the 0 to 1 range, so each channel is clamped before it
// becomes a byte.
Color32 Shade(Color c) {
    return Color{Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)}.ToBytes();
}

}  // namespace

// The overlay callbacks look the module up on each call instead of capturing this, so they act on
// whichever runtime is current and do nothing when it has no UISystem.
UISystem::UISystem() {
    auto& rt = Runtime::Current();
    rt.Module<RenderSystem>().AddOverlayPass(
        kOverlayOrder,
        [] {
            if (auto* ui = Runtime::Current().FindModule<UISystem>()) ui->Draw();
        },
        [](std::vector<RectInt>& areas) {
            if (auto* ui = Runtime::Current().FindModule<UISystem>()) ui->CollectOpaqueCover(areas);
        });
    // Modules live as long as their runtime, so the registration never outlives this object
    // while frames run.
    rt.Module<InputSystem>().SetPointerOverUiTester(this);
}

UISystem& UISystem::Current() { return Runtime::Current().Module<UISystem>(); }

// Registering the same canvas twice keeps one entry; a second one would draw it twice.
void UISystem::Register(Canvas* canvas) {
    for (auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
}

// Also sweeps out references whose canvas is already gone.
void UISystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& c : canvases_)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    // The stable sort keeps registration order among equals: canvases registered with orders 5, 0,
    // 5 draw as 0, the first 5, the second 5.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

void UISystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out, std::vector<Ref<RectTransform>>* held) {
    canvas.entik()->VisitHierarchy(
        [&](Entik* e) {
            for (auto& c : e->components()) {
                if (held)
                    if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
                        // Held even when the graphics beside it are disabled, since elements below
                        // may still depend on its layout. Each hold is listed so that
                        // ReleaseLayouts can undo it.
                        rt->HoldLayout();
                        held->emplace_back(rt);
                        continue;
                    }
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
            }
        },
        false);
}

// Elements destroyed during the pass are skipped, and the emptied list can serve the next canvas.
void UISystem::ReleaseLayouts(std::vector<Ref<RectTransform>>& held) {
    for (auto& rt : held)
        if (rt) rt->ReleaseLayout();
    held.clear();
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 p) const {
    std::vector<Graphic*> hits;
    auto list = canvases();
    std::vector<Ref<RectTransform>> held;
    // Both loops run against the drawing order, so what was painted last is hit first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::vector<Graphic*> graphics;
        CollectGraphics(**it, graphics, &held);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget() && (*g)->Raycast(p)) hits.push_back(*g);
        ReleaseLayouts(held);
    }
    return hits;
}

Graphic* UISystem::Raycast(Vector2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool UISystem::IsPointerOverUi(Vector2 p) const { return Raycast(p) != nullptr; }

void UISystem::PointerDown(int pointerId, Vector2 p) {
    Graphic* hit = Raycast(p);
    PointerEventData data{pointerId, p, p, hit && hit->canvas() ? hit->canvas()->worldCamera() : nullptr};
    Press press;
    press.position = p;
    if (Component* down = FindHandler<IPointerDownHandler>(hit)) {
        press.down = down;
        dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(data);
    }
    // Looked up separately from the down handler: the two may sit on different ancestors of the
    // hit graphic.
    if (Component* click = FindHandler<IPointerClickHandler>(hit)) press.click = click;
    // Replaces any unfinished press with the same id.
    presses_[pointerId] = press;
}

void UISystem::PointerUp(int pointerId, Vector2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press press = it->second;
    // Copied and erased before any handler runs, so a handler that calls back into this class
    // finds the press already finished.
    presses_.erase(it);
    Graphic* hit = Raycast(p);
    PointerEventData data{pointerId, p, press.position, hit && hit->canvas() ? hit->canvas()->worldCamera() : nullptr};
    // The release goes to the handler that took the press, wherever the pointer is now.
    if (press.down)
        if (auto* up = dynamic_cast<IPointerUpHandler*>(press.down.get())) up->OnPointerUp(data);
    // A click needs the release over the same handler the press went to.
    if (press.click && FindHandler<IPointerClickHandler>(hit) == press.click.get())
        dynamic_cast<IPointerClickHandler*>(press.click.get())->OnPointerClick(data);
}

void UISystem::OnFrameBegin() {
    if (!EventSystem::current()) return;
    auto& input = InputSystem::Get();
    Vector3 mouse = input.mousePosition();
    // The mouse uses pointer id -1. Down is handled before up, so a press and release within one
    // frame still click.
    if (input.GetMouseButtonDown(0)) PointerDown(-1, {mouse.x, mouse.y});
    if (input.GetMouseButtonUp(0)) PointerUp(-1, {mouse.x, mouse.y});
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Ended) PointerUp(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Cancelled) {
            // Taken away by the system: the press ends without a click.
            auto it = presses_.find(t.fingerId);
            if (it == presses_.end()) continue;
            // Copied out first, because erasing the entry destroys the reference it holds.
            Ref<Component> down = it->second.down;
            presses_.erase(it);
            if (auto* up = down ? dynamic_cast<IPointerUpHandler*>(down.get()) : nullptr)
                up->OnPointerUp({t.fingerId, t.position, t.position, nullptr});
        }
    }
}

void UISystem::DrawGraphic(Graphic& g, UIMesh& mesh, std::vector<ScreenVertex>& scratch) {
    RectTransform* rt = g.rectTransform();
    if (!rt) return;
    Affine2D m = rt->localToScreen();
    mesh.Clear();
    g.Populate(mesh, m.UniformScale());
    auto& rs = Runtime::Current().Module<RenderSystem>();
    float h = static_cast<float>(rs.screenHeight());
    RectInt full{0, 0, rs.screenWidth(), rs.screenHeight()};
    Color tint = g.tint();
    for (auto& batch : mesh.batches) {
        scratch.clear();
        for (auto& v : batch.vertices) {
            // The flip to y down: on a screen 1080 high, a point at y 1000 lands at 80.
            Vector2 s = m.Apply(v.position);
            scratch.push_back({s.x, h - s.y, Shade(v.color * tint), v.uv.x, v.uv.y});
        }
        // With the first vertex at (10.3, 20.6), every vertex moves by (-0.3, +0.4).
        if (batch.pixelSnap && !scratch.empty()) {
            // One shift for the whole batch keeps every glyph image at its exact pixel size.
            float dx = std::round(scratch[0].x) - scratch[0].x, dy = std::round(scratch[0].y) - scratch[0].y;
            for (auto& v : scratch) {
                v.x += dx;
                v.y += dy;
            }
        }
        // A plain colour of full opacity covers what lies under it: copied, not blended (the
        // same pixels, as blending at full opacity gives the source).
        BlendMode blend = batch.blend;
        if (blend == BlendMode::Alpha && !batch.texture &&
            std::all_of(scratch.begin(), scratch.end(), [](const ScreenVertex& v) { return v.color.a == 255; }))
            blend = BlendMode::Opaque;
        rs.DrawScreenTriangles(scratch, batch.texture.get(), blend, full);
    }
}

void UISystem::CollectOpaqueCover(std::vector<RectInt>& areas) const {
    auto& rs = Runtime::Current().Module<RenderSystem>();
    const float h = static_cast<float>(rs.screenHeight());
    std::vector<Ref<RectTransform>> held;
    for (Canvas* canvas : canvases()) {
        std::vector<Graphic*> graphics;
        CollectGraphics(*canvas, graphics, &held);
        for (Graphic* g : graphics) {
            Rect local;
            RectTransform* rt = g->rectTransform();
            if (!rt || !g->OpaqueRect(local)) continue;
            Affine2D m = rt->localToScreen();
            if (m.b != 0.0f || m.c != 0.0f) continue;  // turned: not a screen rectangle
            // A negative scale can swap these corners, hence the min and max below.
            Vector2 p = m.Apply({local.xMin(), local.yMin()}), q = m.Apply({local.xMax(), local.yMax()});
            // Pixels whose centres lie inside by a margin: the ones the fill surely sets.
            constexpr float kMargin = 1e-3f;
            const float left = std::min(p.x, q.x), right = std::max(p.x, q.x);
            const float top = h - std::max(p.y, q.y), bottom = h - std::min(p.y, q.y);
            // Pixel n has its centre at n + 0.5. Edges 10.0 and 20.0 give x0 = 10 and x1 = 20, ten
            // pixels; a left edge of 10.5 gives 11, because pixel 10's centre lies right on the
            // edge.
            const int x0 = static_cast<int>(std::ceil(left - 0.5f + kMargin));
            const int x1 = static_cast<int>(std::floor(right - 0.5f - kMargin)) + 1;
            const int y0 = static_cast<int>(std::ceil(top - 0.5f + kMargin));
            const int y1 = static_cast<int>(std::floor(bottom - 0.5f - kMargin)) + 1;
            // A strip from 10.6 to 11.4 covers no pixel centre: x0 and x1 are both 11, and it is
            // dropped.
            if (x1 > x0 && y1 > y0) areas.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        ReleaseLayouts(held);
    }
}

void UISystem::Draw() {
    auto& rs = Runtime::Current().Module<RenderSystem>();
    UIMesh mesh;
    mesh.wantsTextures = rs.backend().drawsPixels();
    std::vector<ScreenVertex> scratch;
    std::vector<Ref<RectTransform>> held;
    for (Canvas* canvas : canvases()) {
        // Drawing calls into the graphics, which may destroy the canvas, so a reference watches
        // it.
        Ref<Canvas> alive(canvas);
        std::vector<Graphic*> graphics;
        CollectGraphics(*canvas, graphics, &held);
        for (Graphic* g : graphics) {
            Ref<Graphic> keep(g);
            if (keep) DrawGraphic(*g, mesh, scratch);
        }
        ReleaseLayouts(held);
        // Checked after the release, so no layout stays held. The remaining canvases are raw
        // pointers from the same snapshot, so the pass stops here.
        if (!alive) break;
    }
}

}  // namespace engine
