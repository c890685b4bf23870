#pragma once
// Where drawing goes: the SDL window, a software surface (headless, PNG screenshots) or
// nothing at all (tests and benchmarks). The renderer hands a backend screen-space
// triangles that are already projected, lit, sorted and batched by texture and blend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/ShaderInfo.h"

namespace engine {

class Texture;
class RenderTexture;
struct PostPass;

// Pixel coordinates with the origin at the top-left corner of the screen, y down; texture
// coordinates with (0, 0) at the image's top-left; depth from 0 (near plane) to 1 (far plane),
// linear across the screen so every backend interpolates it alike; w the distance along the
// view (1 for screen overlays and orthographic cameras), so textures follow perspective.
struct ScreenVertex {
    float x = 0, y = 0;
    Color32 color;
    float u = 0, v = 0;
    float z = 0;
    float w = 1;
};

// How a batch meets the depth buffer: opaque geometry tests and writes, blended geometry only
// tests, screen overlays (UI) ignore it. The test passes for depth <= the stored depth.
enum class DepthTest : uint8_t { Off, Test, TestAndWrite };

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for the null backend: nothing is rasterised and pixels read back are blank.
    virtual bool drawsPixels() const = 0;
    virtual void Resize(int width, int height) = 0;

    virtual void BeginFrame() {}
    // Clear sets colour and depth (to the far plane) over an area; ClearDepth only depth.
    virtual void Clear(Color color, const RectInt& area) = 0;
    virtual void ClearDepth(const RectInt&) {}
    // Fills the area blending from `top` on its first row to `bottom` on its last (a plain sky),
    // and clears depth there.
    virtual void ClearGradient(Color top, Color bottom, const RectInt& area);
    // `vertices` holds whole triangles; `texture` may be null (vertex colours only).
    virtual void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                               const RectInt& clip, DepthTest depth) = 0;
    // As DrawTriangles clipped to `area`, but setting only the pixels inside `clip` (a part of
    // `area`), each as drawing into the whole area sets it. A backend that sets each pixel on
    // its own (the GPU) needs nothing more than the clip.
    virtual void DrawTrianglesIn(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                                 const RectInt& area, const RectInt& clip, DepthTest depth) {
        (void)area;
        DrawTriangles(vertices, texture, blend, clip, depth);
    }
    // Copies a screen area into `into` (resized to the area) and back (stretched to the area). A
    // GPU backend keeps the copy on the GPU; its pixels() come back from there when read.
    virtual void ReadPixels(const RectInt& area, RenderTexture& into) = 0;
    virtual void WritePixels(const RenderTexture& from, const RectInt& area) = 0;
    // A post effect's pass from `source` into the whole of `destination` (see PostPass); on the
    // CPU unless the backend runs it itself.
    virtual void Blit(const Texture& source, RenderTexture& destination, const PostPass& pass);
    // Shows the finished frame (the window backend) or keeps it for screenshots.
    virtual void EndFrame() {}
    // Whether every finished frame stays readable once shown (ReadPixels, SavePNG after
    // EndFrame); on by default. Off, a window may draw straight into its own buffer, which is
    // not ours to read once shown: then only a frame asked for with KeepNextFrame (before it is
    // drawn, as for a screenshot) can be read afterwards.
    virtual void SetKeepFrames(bool) {}
    virtual void KeepNextFrame() {}
    // The last finished frame as a PNG file; false (with one error line) when it cannot be written.
    virtual bool SavePNG(const std::string& path);

    // Window backends only.
    virtual bool isFullscreen() const { return false; }
    virtual void SetFullscreen(bool) {}
};

// Creates no pixels; keeps the screen size and counts what it was asked to draw.
std::unique_ptr<RenderBackend> CreateNullRenderBackend(int width, int height);
// Rasterises into an off-screen RGBA surface; needs no display.
std::unique_ptr<RenderBackend> CreateSoftwareRenderBackend(int width, int height);

}  // namespace engine
