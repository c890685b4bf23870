#pragma once
// The renderer of the current runtime (an engine module, step 6 of the frame): draws every
// enabled camera in depth order, each with the renderers its culling mask sees, runs the
// camera's post effects, then the overlay passes (UI canvases), then shows the frame.
// Owns the backend (null until the program picks one), the screen size and the pool of
// temporary render textures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraPass.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderSystem : public EngineModule {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Current();

    int Order() const override { return 1000; }
    void OnRender() override;
    void OnFrameEnd() override;

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    int screenWidth() const { return backend_->width(); }
    int screenHeight() const { return backend_->height(); }
    // Changes the size of the drawing surface (the window backend resizes its window).
    void SetScreenSize(int width, int height);

    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Light* light);
    void Unregister(Light* light);
    // Enabled cameras in drawing order: depth, then the order they were enabled.
    std::vector<Camera*> cameras() const;
    std::vector<Renderer*> renderers() const;
    LightSetup CurrentLight() const;

    // Passes drawn after every camera, lowest order first (UI canvases register one). A pass
    // that paints some screen areas wholly opaque says which through `cover` (asked each frame
    // before the cameras draw): cameras without post effects leave full-height or full-width
    // strips of those areas at the screen's edges (letterbox bars) undrawn.
    using CoverQuery = std::function<void(std::vector<RectInt>& areas)>;
    int AddOverlayPass(int order, std::function<void()> pass, CoverQuery cover = {});
    void RemoveOverlayPass(int id);
    // Draws screen-space triangles now (overlay passes use it).
    void DrawScreenTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                             const RectInt& clip);
    void ClearScreen(Color color);

    // Draws one camera now: clear, renderers, post effects; nothing where `open` leaves out.
    void RenderCamera(Camera& camera);
    void RenderCamera(Camera& camera, const RectInt& open);
    // The part of the screen this frame's overlay passes do not cover: the whole screen, less
    // covered strips along its edges.
    RectInt UncoveredArea() const;

    RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    void ReleaseTemporary(RenderTexture* texture);
    size_t temporaryCount() const { return pool_.size(); }

    // The last finished frame as a PNG; false with one error line when it cannot be written.
    bool SaveScreenshot(const std::string& path);
    const RenderStats& lastFrameStats() const { return lastStats_; }
    long long framesRendered() const { return framesRendered_; }

private:
    struct Overlay {
        int id;
        int order;
        std::function<void()> pass;
        CoverQuery cover;
    };
    struct PooledTexture {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
        long long lastUsedFrame = 0;
    };
    // Each camera's pass lives as long as the camera, keeping its buffers and the renderers'
    // cached triangles meaningful from frame to frame.
    struct CameraSlot {
        Ref<Camera> camera;
        std::unique_ptr<CameraPass> pass;
    };
    CameraPass& PassFor(Camera& camera);
    RectInt ViewportOf(const Camera& camera) const;
    void ClearCamera(Camera& camera, const RectInt& area);
    void RunPostEffects(Camera& camera, const RectInt& viewport);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    std::vector<PooledTexture> pool_;
    std::vector<CameraSlot> passes_;
    mutable std::vector<RectInt> covers_;
    RenderStats stats_;
    RenderStats lastStats_;
    long long framesRendered_ = 0;
};

}  // namespace engine
