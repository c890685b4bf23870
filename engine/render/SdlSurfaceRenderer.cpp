/*
 * Draws into a software rasteriser's frame and exposes that same memory as an SDL surface, so
 * drawing shows in the surface without a copy. Because the surface only points at the raster's
 * pixels, it has to be wrapped again whenever they are reallocated. Drawing calls pass straight to
 * the raster, while reads and writes copy rows between the frame and a render texture, clipped to
 * the screen.
 */
#include "engine/render/SdlSurfaceRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Row pitches and memcpy lengths below count four bytes a pixel, as SDL's RGBA32 format does.
static_assert(sizeof(Color32) == 4, "Color32 must be four bytes");

SdlSurfaceRenderer::SdlSurfaceRenderer(int width, int height) : raster_(width, height) { WrapSurface(); }

// SDL frees only the surface, not the pixels it was given; those belong to raster_, which is
// destroyed after this body.
SdlSurfaceRenderer::~SdlSurfaceRenderer() {
    if (surface_) SDL_FreeSurface(surface_);
}

// The pitch is in bytes, 2160 for a width of 540. On failure surface_ is null, so valid() is false
// and error() tells why, while raster_ can still be drawn into.
void SdlSurfaceRenderer::WrapSurface() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(raster_.pixels(), raster_.width(), raster_.height(), 32,
                                                  raster_.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("cannot create a drawing surface: ") + SDL_GetError();
        Log::Error("Renderer: " + error_);
    }
}

void SdlSurfaceRenderer::Resize(int width, int height) {
    // An unchanged size keeps the picture and the surface. Any other size frees the old surface,
    // so pointers from surface() must be fetched again.
    if (width == raster_.width() && height == raster_.height()) return;
    raster_.Resize(width, height);
    WrapSurface();
}

// The last argument resets depth over the area too, so new triangles are not hidden by old ones.
void SdlSurfaceRenderer::Clear(Color color, const RectInt& area) { raster_.Clear(color.ToBytes(), area, true); }

void SdlSurfaceRenderer::ClearDepth(const RectInt& area) { raster_.ClearDepth(area); }

void SdlSurfaceRenderer::ClearGradient(Color top, Color bottom, const RectInt& area) {
    raster_.ClearGradient(top, bottom, area, true);
}

void SdlSurfaceRenderer::DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture,
                                       BlendMode blend, const RectInt& clip, DepthTest depth, const RectInt* area) {
    raster_.DrawTriangles(vertices.data(), vertices.size(), texture, blend, clip, depth, area);
}

void SdlSurfaceRenderer::ReadPixels(const RectInt& area, RenderTexture& into) {
    RectInt a = raster_.ClipToScreen(area);
    if (into.width() != area.width || into.height() != area.height) into.Reinitialize(area.width, area.height);
    auto& out = into.mutablePixels();
    const Color32* pixels = raster_.pixels();
    for (int row = 0; row < a.height; ++row) {
        const Color32* src = pixels + static_cast<size_t>(a.y + row) * raster_.width() + a.x;
        // The texture has the size of the unclipped area, so clipped rows are shifted. For an area
        // at x -10 and 100 wide, 90 pixels are copied, starting at column 10.
        Color32* dst = out.data() + static_cast<size_t>(a.y - area.y + row) * into.width() + (a.x - area.x);
        std::memcpy(dst, src, static_cast<size_t>(a.width) * 4);
    }
    into.Apply();
}

void SdlSurfaceRenderer::WritePixels(const RenderTexture& from, const RectInt& area) {
    // The image is stretched to the area if their sizes differ.
    RectInt a = raster_.ClipToScreen(area);
    const auto& src = from.pixels();
    Color32* pixels = raster_.pixels();
    for (int row = 0; row < a.height; ++row) {
        // Picks the nearest row at or above: a 100-row image on a 200-row area takes row 25 for
        // both rows 50 and 51. Offsets count from the unclipped area, so clipping does not shift
        // the image.
        int sy = (a.y - area.y + row) * from.height() / std::max(1, area.height);
        Color32* dst = pixels + static_cast<size_t>(a.y + row) * raster_.width() + a.x;
        if (from.width() == area.width) {
            std::memcpy(dst, src.data() + static_cast<size_t>(sy) * from.width() + (a.x - area.x),
                        static_cast<size_t>(a.width) * 4);
            continue;
        }
        for (int col = 0; col < a.width; ++col) {
            int sx = (a.x - area.x + col) * from.width() / std::max(1, area.width);
            dst[col] = src[static_cast<size_t>(sy) * from.width() + sx];
        }
    }
}

bool SdlSurfaceRenderer::SavePNG(const std::string& path) {
    // WrapSurface has already logged why there is no surface.
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
