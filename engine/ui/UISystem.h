#pragma once
// The UI of the current runtime (an engine module): draws the enabled root canvases after the
// cameras, lowest sorting order first and each in hierarchy order; answers which graphic lies
// under a screen point (the input layer's pointer-over-UI test); and, while a scene has an
// active EventSystem, turns each frame's mouse button and touches into pointer-down, pointer-up
// and click calls on the handlers above the graphic that was hit. Every button's click is also
// published on one stream, for whatever answers all of them alike (a click sound).
#include <map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerOverUiTester.h"
#include "engine/reactive/Subject.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class RectTransform;

class UISystem : public EngineModule, public IPointerOverUiTester {
public:
    UISystem();
    static UISystem& Current();

    // After the input module has read the frame's events.
    int Order() const override { return -900; }
    void OnFrameBegin() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled root canvases in drawing order.
    std::vector<Canvas*> canvases() const;

    // Every graphic that takes hits under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    Graphic* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverUi(Vector2 screenPoint) const override;

    // Pointer input (the frame's input is fed through these; tests may call them directly).
    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerUp(int pointerId, Vector2 screenPoint);

    // Draws every canvas now (the renderer's overlay pass calls it).
    void Draw();
    // The screen areas (pixels, y down) that Draw, as things stand, paints wholly opaque with
    // straight plain rectangles; the renderer's cameras need not draw under them.
    void CollectOpaqueCover(std::vector<RectInt>& areas) const;

    // A button was clicked (after its own listeners ran). The button is valid only during the call.
    const IObservable<Button*>& OnButtonClicked() const { return buttonClicked_; }
    void NotifyButtonClicked(Button* button) { buttonClicked_.OnNext(button); }

private:
    // Graphics of a canvas in drawing order; with `held`, every element's layout is held on the
    // way down (parents first) and listed there, for ReleaseLayouts once the pass is done.
    static void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out,
                                std::vector<Ref<RectTransform>>* held = nullptr);
    static void ReleaseLayouts(std::vector<Ref<RectTransform>>& held);
    void DrawGraphic(Graphic& g, UIMesh& mesh, std::vector<ScreenVertex>& scratch);

    std::vector<Ref<Canvas>> canvases_;
    struct Press {
        Ref<Component> down;   // the down/up handler pressed
        Ref<Component> click;  // the click handler under the press
        Vector2 position;
    };
    std::map<int, Press> presses_;
    Subject<Button*> buttonClicked_;
};

}  // namespace engine
