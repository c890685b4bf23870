// The null and software backends.
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/PostPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlSurfaceRenderer.h"

namespace engine {

// Gives every backend working defaults for saving, post passes and gradients, then defines two
// backends that are reached only through the factory functions at the end. The software one
// forwards its drawing, clearing and reading to the surface renderer it owns. The null one draws
// nothing and remembers just its size and last clear colour, which is what reading pixels back
// returns. Neither overrides Blit, so post passes run on the CPU for both; only the null one
// inherits the SavePNG that logs an error and returns false.
bool RenderBackend::SavePNG(const std::string& path) {
    Log::Error(std::string("Screenshot: the ") + name() + " renderer keeps no pixels; cannot write " + path);
    return false;
}

void RenderBackend::Blit(const Texture& source, RenderTexture& destination, const PostPass& pass) {
    RunPostPassOnCpu(source, destination, pass);
}

// Built on the virtual Clear, which sets depth as well as colour, so the rows together also clear
// the area's depth. An area with no rows clears nothing.
void RenderBackend::ClearGradient(Color top, Color bottom, const RectInt& area) {
    // Row by row: a fill per row is far cheaper than rasterising two screen-sized triangles.
    for (int row = 0; row < area.height; ++row) {
        // Dividing by height - 1 makes the last row exactly `bottom`: five rows give 0, 0.25, 0.5,
        // 0.75 and 1. A single row would divide zero by zero, so it takes `top`.
        float t = area.height > 1 ? static_cast<float>(row) / (area.height - 1) : 0.0f;
        Clear(Color::Lerp(top, bottom, t), {area.x, area.y + row, area.width, 1});
    }
}

namespace {

class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int w, int h) : width_(w), height_(h) {}
    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool drawsPixels() const override { return false; }
    void Resize(int w, int h) override {
        width_ = w;
        height_ = h;
    }
    // The area is ignored: clearing even a small part changes the colour that every later
    // ReadPixels returns.
    void Clear(Color color, const RectInt&) override { clear_ = color.ToBytes(); }
    // Keeps `top` alone; the inherited row-by-row version would leave the last row's colour here
    // instead.
    void ClearGradient(Color top, Color, const RectInt&) override { clear_ = top.ToBytes(); }
    void DrawTriangles(const std::vector<ScreenVertex>&, const Texture*, BlendMode, const RectInt&, DepthTest) override {}
    void ReadPixels(const RectInt& area, RenderTexture& into) override {
        into.Reinitialize(area.width, area.height, clear_);
    }
    void WritePixels(const RenderTexture&, const RectInt&) override {}

private:
    int width_, height_;
    // Opaque black until the first clear.
    Color32 clear_{0, 0, 0, 255};
};

class SoftwareRenderBackend final : public RenderBackend {
public:
    // Nothing paces this backend (headless runs, screenshots, benchmarks draw frame after frame),
    // so the rows of its large calls are shared by the machine's cores. A window, paced by its
    // display, would gain no frames from that, only spend more processor time.
    SoftwareRenderBackend(int w, int h) : surface_(w, h) { surface_.SetThreads(0); }
    const char* name() const override { return "software"; }
    int width() const override { return surface_.width(); }
    int height() const override { return surface_.height(); }
    bool drawsPixels() const override { return surface_.valid(); }
    void Resize(int w, int h) override { surface_.Resize(w, h); }
    void Clear(Color color, const RectInt& area) override { surface_.Clear(color, area); }
    void ClearGradient(Color top, Color bottom, const RectInt& area) override { surface_.ClearGradient(top, bottom, area); }
    void ClearDepth(const RectInt& area) override { surface_.ClearDepth(area); }
    void DrawTriangles(const std::vector<ScreenVertex>& v, const Texture* t, BlendMode b, const RectInt& clip,
                       DepthTest depth) override {
        surface_.DrawTriangles(v, t, b, clip, depth);
    }
    void DrawTrianglesIn(const std::vector<ScreenVertex>& v, const Texture* t, BlendMode b, const RectInt& area,
                         const RectInt& clip, DepthTest depth) override {
        // Passing `area` as well as `clip` lets the surface set each pixel as a draw into the
        // whole area would.
        surface_.DrawTriangles(v, t, b, clip, depth, &area);
    }
    void ReadPixels(const RectInt& area, RenderTexture& into) override { surface_.ReadPixels(area, into); }
    void WritePixels(const RenderTexture& from, const RectInt& area) override { surface_.WritePixels(from, area); }
    bool SavePNG(const std::string& path) override { return surface_.SavePNG(path); }

private:
    SdlSurfaceRenderer surface_;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend(int width, int height) {
    // Raises each side to at least 1, so 0 by 720 becomes 1 by 720 and callers dividing by the
    // size never meet zero at creation.
    return std::make_unique<NullRenderBackend>(std::max(1, width), std::max(1, height));
}

std::unique_ptr<RenderBackend> CreateSoftwareRenderBackend(int width, int height) {
    return std::make_unique<SoftwareRenderBackend>(width, height);
}

}  // namespace engine
