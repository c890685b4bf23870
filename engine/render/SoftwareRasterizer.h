#pragma once
// Backend-private: draws screen-space triangles into an RGBA8 colour buffer with a float depth
// buffer, on the CPU. Used by the software and window backends; needs no display.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class RasterBandWorkers;

class SoftwareRasterizer {
public:
    SoftwareRasterizer(int width, int height);
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    // Large calls (clears and batches) are shared by up to `threads` threads, the caller's among
    // them, one for every `pixelsPerThread` pixels the call may cover (0: all of them for any
    // call), since a thread woken for a little work costs more than it saves. Each thread draws
    // whole bands of rows, and every band draws every triangle clipped to its rows, in order, so
    // the picture is the same pixel for pixel as drawn on one thread. threads <= 0 picks a number
    // by the machine's cores; 1 (as constructed) draws on the caller's thread only. The threads
    // start with the first call large enough to need them.
    void SetThreads(int threads, int pixelsPerThread = kPixelsPerThread);
    int threads() const { return threads_; }
    static constexpr int kPixelsPerThread = 65536;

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
    // With `area` (holding `clip`), pixels are set as the triangles drawn clipped to `area` set
    // them, but only those inside `clip`: each row's runs start where they would in `area`.
    void DrawTriangles(const ScreenVertex* vertices, size_t count, const Texture* texture, BlendMode blend,
                       const RectInt& clip, DepthTest depth, const RectInt* area = nullptr);
    RectInt ClipToScreen(const RectInt& r) const;

private:
    struct Span;
    // Runs draw(rows) for bands of `area`'s rows (the whole area when it is small or there is
    // one thread); `pixels` is what the call is expected to cover.
    template <class Draw> void ForBands(const RectInt& area, double pixels, Draw&& draw);
    // Rows from `clip`; columns set inside [clip x, clip x + width), laid out from `columns`.
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Span& span,
                      const RectInt& clip, const RectInt& columns);

    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    std::vector<float> depth_;
    int threads_ = 1;
    int pixelsPerThread_ = kPixelsPerThread;
    std::unique_ptr<RasterBandWorkers> workers_;
    struct Rows {
        float top, bottom;
    };
    std::vector<Rows> rowsOf_;  // of the triangles of the batch being drawn, kept between batches
};

}  // namespace engine
