#pragma once
// Backend-private: the software rasteriser's frame seen as an SDL surface (for PNG files and
// for showing it in a window). Shared by the software and window backends. Includes SDL; never
// include it from game code.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

class SdlSurfaceRenderer {
public:
    SdlSurfaceRenderer(int width, int height);
    ~SdlSurfaceRenderer();
    SdlSurfaceRenderer(const SdlSurfaceRenderer&) = delete;
    SdlSurfaceRenderer& operator=(const SdlSurfaceRenderer&) = delete;

    bool valid() const { return surface_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return raster_.width(); }
    int height() const { return raster_.height(); }
    SDL_Surface* surface() { return surface_; }

    void Resize(int width, int height);
    // See SoftwareRasterizer::SetThreads; one thread unless asked.
    void SetThreads(int threads) { raster_.SetThreads(threads); }
    void Clear(Color color, const RectInt& area);
    void ClearDepth(const RectInt& area);
    void ClearGradient(Color top, Color bottom, const RectInt& area);
    // See SoftwareRasterizer::DrawTriangles for `area`.
    void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                       const RectInt& clip, DepthTest depth, const RectInt* area = nullptr);
    void ReadPixels(const RectInt& area, RenderTexture& into);
    void WritePixels(const RenderTexture& from, const RectInt& area);
    bool SavePNG(const std::string& path);

private:
    void WrapSurface();

    SoftwareRasterizer raster_;
    SDL_Surface* surface_ = nullptr;
    std::string error_;
};

}  // namespace engine
