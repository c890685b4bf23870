#pragma once
// Backend-private: draws frames with OpenGL 3.3 core (or OpenGL ES 3.0: the shaders are written
// for both) into a framebuffer of its own, with a depth buffer, on the GL context current when
// it is made; straight into the window's own framebuffer when the frame is the window's size.
// Post effects run as shader passes between textures with framebuffers of their own, so
// nothing is read back within a frame. The window backend shows the finished frame;
// screenshots read it back.
#include <cstdint>
#include <memory>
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
    // See RenderBackend::SetKeepFrames and KeepNextFrame.
    void SetKeepFrames(bool keep) { keepFrames_ = keep; }
    void KeepNextFrame() { keepNextFrame_ = true; }
    // The window's size in pixels (0 x 0: no window to draw into).
    void BeginFrame(int windowWidth = 0, int windowHeight = 0);
    void Clear(Color color, const RectInt& area);
    void ClearDepth(const RectInt& area);
    void ClearGradient(Color top, Color bottom, const RectInt& area);
    // `area`, where the triangles were laid out, changes nothing: the GPU sets each pixel alike
    // whatever the clip.
    void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                       const RectInt& clip, DepthTest depth, const RectInt* area = nullptr);
    // The area stays on the GPU, in `into`'s own texture, until its pixels() are read.
    void ReadPixels(const RectInt& area, RenderTexture& into);
    void WritePixels(const RenderTexture& from, const RectInt& area);
    void Blit(const Texture& source, RenderTexture& destination, const PostPass& pass);
    // Copies the frame, scaled, onto the default framebuffer's area (window pixels, origin at
    // the bottom left), unless it was drawn there.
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
    // A render texture's image on the GPU: a texture (rows top first, as uploads are) and a
    // framebuffer drawing into it. Shared with the render texture, which fetches from it.
    struct RenderTarget;
    // What a batch's pixels need, each bit a variant of the drawing program: on a CPU rasteriser
    // every value interpolated and every texel fetched costs time at every pixel.
    enum ProgramNeeds : unsigned {
        kTexture = 1,       // a texture fetch (else the vertex colour alone)
        kVertexColour = 2,  // the vertex colour (a textured batch drawn all in white needs none)
        kPerspective = 4,   // texture coordinates that follow perspective (the batch's w differs)
    };
    struct DrawProgram {
        unsigned id = 0;
        int screenSize = -1;
        bool failed = false;
    };
    // The program for `needs`, built on first use; null (with one error line) if it cannot be.
    const DrawProgram* ProgramFor(unsigned needs);
    bool BuildProgram(DrawProgram& into, unsigned needs);
    void UseProgram(const DrawProgram& program);
    bool BuildPostProgram();
    bool BuildFramebuffer();
    void DestroyFramebuffer();
    void DrawVertices(const ScreenVertex* vertices, size_t count, const Texture* texture, BlendMode blend,
                      const RectInt& clip, DepthTest depth);
    // Binds the texture to draw with on unit 0, uploading what changed since the last time.
    void BindTexture(const Texture& texture);
    unsigned TextureFor(const Texture& texture);
    // This renderer's target for `texture`, made or resized to it (contents then undefined).
    RenderTarget& TargetFor(const RenderTexture& texture);
    // As TargetFor, holding the texture's newest pixels (uploaded if the CPU's are newer).
    RenderTarget& CurrentTarget(const RenderTexture& texture);
    bool Download(const RenderTarget& target, std::vector<Color32>& into, int width, int height);
    // Back to drawing the frame after a pass into another framebuffer.
    void RestoreFrameState();
    // False (with one error line) once a frame drawn straight into the window was shown.
    bool FrameReadable(const char* what);
    void Scissor(const RectInt& area);

    int width_ = 0, height_ = 0;
    bool gles_ = false;
    bool valid_ = false;
    std::string error_;
    DrawProgram programs_[8];
    const DrawProgram* current_ = nullptr;  // the program in use, null when it may be another
    unsigned vao_ = 0, vbo_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    // Where frames are drawn: framebuffer_, or 0 (the window's) when drawing direct.
    unsigned frameTarget_ = 0;
    bool windowDepth_ = false;  // the window's framebuffer has a depth buffer
    bool direct_ = false;
    bool shown_ = false;  // the frame was presented
    bool keepFrames_ = true, keepNextFrame_ = false;
    bool reportedUnreadable_ = false;
    unsigned white_ = 0;
    // A post pass's program (by PostPass::Kind: copy, blur, grey) and its uniforms.
    struct PostProgram {
        unsigned id = 0;
        int sourceSize = -1, scale = -1, offset = -1, tint = -1;
    };
    PostProgram post_[3];
    unsigned postVao_ = 0, linearSampler_ = 0;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::vector<std::shared_ptr<RenderTarget>> targets_;
    long long frame_ = 0;
};

}  // namespace engine
