#include "engine/render/GlFrameRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Cached textures unused for this many frames are freed.
constexpr long long kTextureKeepFrames = 120;

// Positions arrive in screen pixels (origin top-left, y down), already projected.
constexpr const char* kVertexBody = R"(
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
in vec2 aDepth;  // depth 0 .. 1, and w
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    // Scaled by w so texture coordinates follow perspective; depth stays linear on screen.
    float w = aDepth.y;
    gl_Position = vec4((aPosition.x / uScreen.x * 2.0 - 1.0) * w, (1.0 - aPosition.y / uScreen.y * 2.0) * w,
                       (aDepth.x * 2.0 - 1.0) * w, w);
}
)";

constexpr const char* kFragmentBody = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
        case BlendMode::Multiply:
            // Source times destination, plus the destination where the source is see-through.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            return;
    }
}

void SetDepth(DepthTest depth) {
    if (depth == DepthTest::Off) {
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(depth == DepthTest::TestAndWrite ? GL_TRUE : GL_FALSE);
}

}  // namespace

GlFrameRenderer::GlFrameRenderer(int width, int height, bool gles)
    : width_(std::max(1, width)), height_(std::max(1, height)), gles_(gles) {
    if (!BuildProgram() || !BuildFramebuffer()) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is x, y, colour, u, v, z, w");
    auto stride = static_cast<GLsizei>(sizeof(ScreenVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, z)));

    // Untextured batches sample one white texel, so one program draws everything.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_CULL_FACE);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "OpenGL error " + std::to_string(e) + " while setting up";
        return;
    }
    valid_ = true;
}

GlFrameRenderer::~GlFrameRenderer() {
    for (auto& [uid, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    DestroyFramebuffer();
}

bool GlFrameRenderer::BuildProgram() {
    std::string header = gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody, error_);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "aPosition");
    glBindAttribLocation(program_, 1, "aColor");
    glBindAttribLocation(program_, 2, "aUv");
    glBindAttribLocation(program_, 3, "aDepth");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error_ = std::string("shaders do not link: ") + log;
        return false;
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    screenSizeLocation_ = glGetUniformLocation(program_, "uScreen");
    return true;
}

bool GlFrameRenderer::BuildFramebuffer() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) + " framebuffer";
        return false;
    }
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlFrameRenderer::DestroyFramebuffer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

void GlFrameRenderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    DestroyFramebuffer();
    if (!BuildFramebuffer()) {
        Log::Error("Renderer: " + error_);
        valid_ = false;
    }
}

void GlFrameRenderer::BeginFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextureKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    glUniform2f(screenSizeLocation_, static_cast<float>(width_), static_cast<float>(height_));
}

void GlFrameRenderer::Scissor(const RectInt& area) {
    // Rows count from the top on screen and from the bottom in GL.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, height_ - area.y - area.height, std::max(0, area.width), std::max(0, area.height));
}

void GlFrameRenderer::Clear(Color color, const RectInt& area) {
    Scissor(area);
    Color32 c = color.ToBytes();
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlFrameRenderer::ClearDepth(const RectInt& area) {
    Scissor(area);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlFrameRenderer::ClearGradient(Color top, Color bottom, const RectInt& area) {
    ClearDepth(area);
    // Edge colours chosen so each row centre gets the colour the software path gives that row.
    float x0 = static_cast<float>(area.x), x1 = static_cast<float>(area.x + area.width);
    float step = area.height > 1 ? 1.0f / (area.height - 1) : 0.0f;
    auto at = [&](float t) {
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
    };
    Color32 a = at(-0.5f * step).ToBytes(), b = at(1.0f + 0.5f * step).ToBytes();
    std::vector<ScreenVertex> quad{{x0, static_cast<float>(area.y), a, 0, 0, 0},
                                   {x1, static_cast<float>(area.y), a, 0, 0, 0},
                                   {x1, static_cast<float>(area.y + area.height), b, 0, 0, 0},
                                   {x0, static_cast<float>(area.y), a, 0, 0, 0},
                                   {x1, static_cast<float>(area.y + area.height), b, 0, 0, 0},
                                   {x0, static_cast<float>(area.y + area.height), b, 0, 0, 0}};
    DrawTriangles(quad, nullptr, BlendMode::Opaque, area, DepthTest::Off);
}

unsigned GlFrameRenderer::TextureFor(const Texture& texture) {
    auto& entry = textures_[texture.uid()];
    bool made = entry.id == 0;
    if (made) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    if (made) {
        // Nearest texels whatever the texture asks, as the software rasteriser samples: the two
        // paths then show the same picture, pixel for pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    bool sized = entry.width == texture.width() && entry.height == texture.height();
    if (!sized || entry.version != texture.version()) {
        const void* pixels = texture.pixels().empty() ? nullptr : texture.pixels().data();
        if (sized) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
            entry.width = texture.width();
            entry.height = texture.height();
        }
        entry.version = texture.version();
    }
    if (made || entry.wrap != texture.wrapMode) {
        GLint w = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        entry.wrap = texture.wrapMode;
    }
    entry.lastUsedFrame = frame_;
    return entry.id;
}

void GlFrameRenderer::DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture,
                                    BlendMode blend, const RectInt& clip, DepthTest depth) {
    size_t count = vertices.size() / 3 * 3;
    if (!valid_ || count == 0 || clip.empty()) return;
    Scissor(clip);
    SetBlend(blend);
    SetDepth(depth);
    glActiveTexture(GL_TEXTURE0);
    if (texture && texture->width() > 0 && texture->height() > 0 &&
        texture->pixels().size() >= static_cast<size_t>(texture->width()) * texture->height())
        TextureFor(*texture);
    else
        glBindTexture(GL_TEXTURE_2D, white_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ScreenVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void GlFrameRenderer::ReadPixels(const RectInt& area, RenderTexture& into) {
    if (into.width() != area.width || into.height() != area.height) into.Reinitialize(area.width, area.height);
    int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
    int x1 = std::clamp(area.x + area.width, 0, width_), y1 = std::clamp(area.y + area.height, 0, height_);
    if (x1 > x0 && y1 > y0) {
        std::vector<Color32> rows(static_cast<size_t>(x1 - x0) * (y1 - y0));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glReadPixels(x0, height_ - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        auto& out = into.mutablePixels();
        int w = x1 - x0, h = y1 - y0;
        for (int row = 0; row < h; ++row) {
            // GL's first row is the bottom one.
            const Color32* src = rows.data() + static_cast<size_t>(h - 1 - row) * w;
            std::memcpy(out.data() + static_cast<size_t>(y0 - area.y + row) * into.width() + (x0 - area.x), src,
                        static_cast<size_t>(w) * 4);
        }
    }
    into.Apply();
}

void GlFrameRenderer::WritePixels(const RenderTexture& from, const RectInt& area) {
    float x0 = static_cast<float>(area.x), x1 = static_cast<float>(area.x + area.width);
    float y0 = static_cast<float>(area.y), y1 = static_cast<float>(area.y + area.height);
    Color32 w{255, 255, 255, 255};
    std::vector<ScreenVertex> quad{{x0, y0, w, 0, 0, 0}, {x1, y0, w, 1, 0, 0}, {x1, y1, w, 1, 1, 0},
                                   {x0, y0, w, 0, 0, 0}, {x1, y1, w, 1, 1, 0}, {x0, y1, w, 0, 1, 0}};
    DrawTriangles(quad, &from, BlendMode::Opaque, area, DepthTest::Off);
}

void GlFrameRenderer::Present(int windowWidth, int windowHeight) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The copy covers the whole window, so it needs no clear first.
    bool sameSize = windowWidth == width_ && windowHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::vector<Color32> GlFrameRenderer::ReadFrame() {
    std::vector<Color32> rows(static_cast<size_t>(width_) * height_);
    std::vector<Color32> out(rows.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int row = 0; row < height_; ++row)
        std::memcpy(out.data() + static_cast<size_t>(row) * width_,
                    rows.data() + static_cast<size_t>(height_ - 1 - row) * width_, static_cast<size_t>(width_) * 4);
    return out;
}

bool GlFrameRenderer::SavePNG(const std::string& path) {
    if (!valid_) return false;
    std::vector<Color32> pixels = ReadFrame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32, width_ * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Screenshot: cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
