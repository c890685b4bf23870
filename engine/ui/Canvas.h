#pragma once
// The root of a UI: everything under it is laid out on the screen and drawn after the cameras,
// canvases with a higher sorting order on top. Screen-space canvases cover the whole screen;
// `worldCamera` is the camera a screen-space-camera canvas names (used for hit tests).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
template <> struct EnumNames<RenderMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
};

class Canvas final : public Component {
    VORRO_COMPONENT(Canvas)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode m) { renderMode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int o) { sortingOrder_ = o; }
    // Null for an overlay canvas.
    Camera* worldCamera() const;
    void set_worldCamera(Camera* c);
    // Screen pixels per canvas unit: a 750-unit-wide canvas on a 1080-pixel screen has 1.44.
    // A CanvasScaler on the same entik decides it; otherwise the value set here.
    float scaleFactor() const;
    void set_scaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1.0f; }
    // No Canvas above this one.
    bool isRootCanvas() const;
    Rect pixelRect() const;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
