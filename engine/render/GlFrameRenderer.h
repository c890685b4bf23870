#pragma once
// Backend-private: draws frames with OpenGL 3.3 core (or OpenGL ES 3.0: the shaders are written
// for both) into a framebuffer of its own, with a depth buffer, on the GL context current when
// it is made. The window backend shows the finished frame; screenshots read it back.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

class GlFrameRenderer {
public:
    // Needs a current context; `valid()` is false (with `error()` saying why) when the GL it
    // finds cannot draw.
    GlFrameRenderer(int width, int height, bool gles);
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    bool valid() const { return valid_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Resize(int width, int height);
    void BeginFrame();
    void Clear(Color color, const RectInt& area);
    void ClearDepth(const RectInt& area);
    void ClearGradient(Color top, Color bottom, const RectInt& area);
    void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                       const RectInt& clip, DepthTest depth);
    void ReadPixels(const RectInt& area, RenderTexture& into);
    void WritePixels(const RenderTexture& from, const RectInt& area);
    // Copies the frame, scaled, onto the default framebuffer's area (window pixels, origin at
    // the bottom left).
    void Present(int windowWidth, int windowHeight);
    // The frame's pixels, top row first.
    std::vector<Color32> ReadFrame();
    bool SavePNG(const std::string& path);

private:
    struct CachedTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
        long long lastUsedFrame = 0;
    };
    bool BuildProgram();
    bool BuildFramebuffer();
    void DestroyFramebuffer();
    unsigned TextureFor(const Texture& texture);
    void Scissor(const RectInt& area);

    int width_ = 0, height_ = 0;
    bool gles_ = false;
    bool valid_ = false;
    std::string error_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    unsigned white_ = 0;
    int screenSizeLocation_ = -1;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    long long frame_ = 0;
};

}  // namespace engine
