#pragma once
// Backend-private: draws screen-space triangles into an RGBA8 colour buffer with a float depth
// buffer, on the CPU. Used by the software and window backends; needs no display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class SoftwareRasterizer {
public:
    SoftwareRasterizer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major, top row first.
    Color32* pixels() { return pixels_.data(); }
    const Color32* pixels() const { return pixels_.data(); }

    void Resize(int width, int height);
    // Colour and depth together: one pass over the area.
    void Clear(Color32 color, const RectInt& area, bool depthToo);
    void ClearDepth(const RectInt& area);
    void ClearGradient(Color top, Color bottom, const RectInt& area, bool depthToo);
    // Pixel centres inside a triangle (top-left rule: a pixel on an edge shared by two triangles
    // belongs to exactly one) are shaded by the interpolated colour times the nearest texel.
    void DrawTriangles(const ScreenVertex* vertices, size_t count, const Texture* texture, BlendMode blend,
                       const RectInt& clip, DepthTest depth);
    RectInt ClipToScreen(const RectInt& r) const;

private:
    struct Span;
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Span& span,
                      const RectInt& clip);

    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    std::vector<float> depth_;
};

}  // namespace engine
