#include "engine/render/GlFrameRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PostPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Cached textures unused for this many frames are freed.
constexpr long long kTextureKeepFrames = 120;

// Positions arrive in screen pixels (origin top-left, y down), already projected. The drawing
// program comes in variants (see ProgramNeeds), chosen by the defines before this text.
// Vertex colours run straight across the screen, as the software rasteriser blends them, and so
// do texture coordinates where w is even across the batch (cheaper to interpolate there, and
// the same picture). GLSL ES 3.00 has no `noperspective`: there the colour goes as colour times
// w, and w, whose ratio runs straight across the screen.
constexpr const char* kVertexBody = R"(
in vec2 aPosition;
in vec2 aDepth;  // depth 0 .. 1, and w
uniform vec2 uScreen;
#ifdef VERTEX_COLOUR
in vec4 aColor;
#ifdef NO_NOPERSPECTIVE
out vec4 vColorW;
out float vW;
#else
noperspective out vec4 vColor;
#endif
#endif
#ifdef TEXTURED
in vec2 aUv;
UV_INTERPOLATION out vec2 vUv;
#endif
void main() {
    float w = aDepth.y;
#ifdef VERTEX_COLOUR
#ifdef NO_NOPERSPECTIVE
    vColorW = aColor * w;
    vW = w;
#else
    vColor = aColor;
#endif
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    // Scaled by w so texture coordinates can follow perspective; depth stays linear on screen.
    gl_Position = vec4((aPosition.x / uScreen.x * 2.0 - 1.0) * w, (1.0 - aPosition.y / uScreen.y * 2.0) * w,
                       (aDepth.x * 2.0 - 1.0) * w, w);
}
)";

constexpr const char* kFragmentBody = R"(
#ifdef VERTEX_COLOUR
#ifdef NO_NOPERSPECTIVE
in vec4 vColorW;
in float vW;
vec4 VertexColour() { return vColorW / vW; }
#else
noperspective in vec4 vColor;
vec4 VertexColour() { return vColor; }
#endif
#endif
#ifdef TEXTURED
UV_INTERPOLATION in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#if defined(TEXTURED) && defined(VERTEX_COLOUR)
    fragColor = VertexColour() * texture(uTexture, vUv);
#elif defined(TEXTURED)
    fragColor = texture(uTexture, vUv);
#else
    fragColor = VertexColour();
#endif
}
)";

// Post passes: one triangle over the whole target; each fragment reads the source around the
// point it covers, as RunPostPassOnCpu does (bilinear, clamped at the edges). One program per
// kind of pass (MODE 0 copy, 1 blur, 2 grey): a CPU rasteriser runs both sides of a branch, so
// one program for all would pay for the blur's four reads in every copy.
constexpr const char* kPostVertexBody = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPostFragmentBody = R"(
uniform sampler2D uSource;
uniform vec2 uSourceSize;
uniform vec2 uScale;    // source pixels per target pixel
uniform float uOffset;  // the blur's taps from the point, in source pixels
uniform vec4 uTint;
out vec4 fragColor;
vec4 At(vec2 p) { return texture(uSource, p / uSourceSize); }
void main() {
    // Both images keep their top row first, so target and source rows run the same way.
    vec2 c = gl_FragCoord.xy * uScale;
#if MODE == 1
    vec4 colour = 0.25 * (At(c + vec2(-uOffset, -uOffset)) + At(c + vec2(uOffset, -uOffset)) +
                          At(c + vec2(-uOffset, uOffset)) + At(c + vec2(uOffset, uOffset)));
#else
    vec4 colour = At(c);
#if MODE == 2
    colour.rgb = vec3(dot(colour.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#endif
    fragColor = colour * uTint;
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

GLuint Link(GLuint vs, GLuint fs, std::string& error) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

struct GlFrameRenderer::RenderTarget final : RenderTextureStore {
    // Null once the renderer has gone; what the GPU held is then kept here.
    GlFrameRenderer* owner = nullptr;
    std::vector<Color32> kept;
    unsigned texture = 0, framebuffer = 0;
    int width = 0, height = 0;
    // The render texture's version the GPU copy holds (0: none yet).
    uint64_t version = 0;
    TextureWrapMode wrap = TextureWrapMode::Clamp;

    bool Download(std::vector<Color32>& into, int w, int h) override {
        if (owner) return owner->Download(*this, into, w, h);
        if (kept.size() != static_cast<size_t>(w) * h || w != width || h != height) return false;
        into = kept;
        return true;
    }
};

GlFrameRenderer::GlFrameRenderer(int width, int height, bool gles)
    : width_(std::max(1, width)), height_(std::max(1, height)), gles_(gles) {
    // The two programs nearly every frame needs are built now, so a fault shows here.
    if (!BuildProgram(programs_[kVertexColour], kVertexColour) ||
        !BuildProgram(programs_[kTexture | kVertexColour], kTexture | kVertexColour) || !BuildPostProgram() ||
        !BuildFramebuffer())
        return;
    frameTarget_ = framebuffer_;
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

    // Drawn in place of a texture whose pixels are missing.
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
    // Frames the size of the window can be drawn straight into it when it has a depth buffer.
    {
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
        // No window framebuffer (an error here) just means no direct drawing.
        windowDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;
        glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    }
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "OpenGL error " + std::to_string(e) + " while setting up";
        return;
    }
    valid_ = true;
}

GlFrameRenderer::~GlFrameRenderer() {
    for (auto& t : targets_) {
        // A render texture still holding the target may read its pixels after the renderer.
        if (t.use_count() > 1) Download(*t, t->kept, t->width, t->height);
        glDeleteFramebuffers(1, &t->framebuffer);
        glDeleteTextures(1, &t->texture);
        t->owner = nullptr;
    }
    for (const PostProgram& post : post_)
        if (post.id) glDeleteProgram(post.id);
    if (postVao_) glDeleteVertexArrays(1, &postVao_);
    if (linearSampler_) glDeleteSamplers(1, &linearSampler_);
    for (auto& [uid, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (const DrawProgram& program : programs_)
        if (program.id) glDeleteProgram(program.id);
    DestroyFramebuffer();
}

bool GlFrameRenderer::BuildProgram(DrawProgram& into, unsigned needs) {
    // Under GLSL ES texture coordinates always follow perspective: with w even that is the
    // same picture.
    std::string header = gles_ ? "#version 300 es\nprecision highp float;\n#define NO_NOPERSPECTIVE\n"
                               : "#version 330 core\n";
    header += gles_ || (needs & kPerspective) ? "#define UV_INTERPOLATION\n" : "#define UV_INTERPOLATION noperspective\n";
    if (needs & kTexture) header += "#define TEXTURED\n";
    if (needs & kVertexColour) header += "#define VERTEX_COLOUR\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody, error_);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "aPosition");
    if (needs & kVertexColour) glBindAttribLocation(program, 1, "aColor");
    if (needs & kTexture) glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aDepth");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    into.id = program;
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = std::string("shaders do not link: ") + log;
        return false;
    }
    glUseProgram(program);
    current_ = nullptr;
    if (needs & kTexture) glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    into.screenSize = glGetUniformLocation(program, "uScreen");
    glUniform2f(into.screenSize, static_cast<float>(width_), static_cast<float>(height_));
    return true;
}

const GlFrameRenderer::DrawProgram* GlFrameRenderer::ProgramFor(unsigned needs) {
    // Without a texture, colour is all there is to draw; perspective only matters to textures.
    if (!(needs & kTexture)) needs = kVertexColour;
    if (gles_) needs &= ~kPerspective;
    DrawProgram& program = programs_[needs];
    if (program.id || program.failed) return program.failed ? nullptr : &program;
    if (!BuildProgram(program, needs)) {
        Log::Error("Renderer: " + error_);
        program.failed = true;
        return nullptr;
    }
    return &program;
}

void GlFrameRenderer::UseProgram(const DrawProgram& program) {
    if (current_ == &program) return;
    glUseProgram(program.id);
    current_ = &program;
}

bool GlFrameRenderer::BuildPostProgram() {
    for (int mode = 0; mode < 3; ++mode) {
        std::string header = gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
        header += "#define MODE " + std::to_string(mode) + "\n";
        GLuint vs = Compile(GL_VERTEX_SHADER, header + kPostVertexBody, error_);
        if (!vs) return false;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kPostFragmentBody, error_);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        PostProgram& post = post_[mode];
        post.id = Link(vs, fs, error_);
        if (!post.id) return false;
        glUseProgram(post.id);
        glUniform1i(glGetUniformLocation(post.id, "uSource"), 0);
        post.sourceSize = glGetUniformLocation(post.id, "uSourceSize");
        post.scale = glGetUniformLocation(post.id, "uScale");
        post.offset = glGetUniformLocation(post.id, "uOffset");
        post.tint = glGetUniformLocation(post.id, "uTint");
    }
    current_ = nullptr;
    // The triangle's corners come from gl_VertexID; core GL still wants a vertex array bound.
    glGenVertexArrays(1, &postVao_);
    // Post passes read bilinear whatever the texture's own filter (drawing reads nearest).
    glGenSamplers(1, &linearSampler_);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    if (!framebuffer_) return;  // drawing in the window; the next frame sees if it still can
    DestroyFramebuffer();
    if (!BuildFramebuffer()) {
        Log::Error("Renderer: " + error_);
        valid_ = false;
    }
    frameTarget_ = framebuffer_;
}

void GlFrameRenderer::BeginFrame(int windowWidth, int windowHeight) {
    ++frame_;
    shown_ = false;
    // Drawn straight into the window where no scaling is needed: the copy of every frame from a
    // framebuffer of our own is otherwise a large part of the frame's cost on a CPU rasteriser.
    // A window's buffer is not ours to read once shown, so frames that must stay readable
    // go through our framebuffer.
    direct_ = windowDepth_ && !keepFrames_ && !keepNextFrame_ && windowWidth == width_ && windowHeight == height_;
    keepNextFrame_ = false;
    if (direct_) {
        DestroyFramebuffer();
    } else if (!framebuffer_ && !BuildFramebuffer()) {
        Log::Error("Renderer: " + error_);
        valid_ = false;
    }
    frameTarget_ = direct_ ? 0 : framebuffer_;
    // Targets whose render texture has gone (only this list still holds them).
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const std::shared_ptr<RenderTarget>& t) {
                                      if (t.use_count() > 1) return false;
                                      glDeleteFramebuffers(1, &t->framebuffer);
                                      glDeleteTextures(1, &t->texture);
                                      return true;
                                  }),
                   targets_.end());
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextureKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    glViewport(0, 0, width_, height_);
    for (const DrawProgram& program : programs_) {
        if (!program.id) continue;
        UseProgram(program);
        glUniform2f(program.screenSize, static_cast<float>(width_), static_cast<float>(height_));
    }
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
    float y0 = static_cast<float>(area.y), y1 = static_cast<float>(area.y + area.height);
    float step = area.height > 1 ? 1.0f / (area.height - 1) : 0.0f;
    auto at = [&](float t) {
        return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
    };
    Color32 a = at(-0.5f * step).ToBytes(), b = at(1.0f + 0.5f * step).ToBytes();
    std::array<ScreenVertex, 6> quad{{{x0, y0, a, 0, 0, 0}, {x1, y0, a, 0, 0, 0}, {x1, y1, b, 0, 0, 0},
                                      {x0, y0, a, 0, 0, 0}, {x1, y1, b, 0, 0, 0}, {x0, y1, b, 0, 0, 0}}};
    DrawVertices(quad.data(), quad.size(), nullptr, BlendMode::Opaque, area, DepthTest::Off);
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
        const auto& pixels = texture.pixels();
        // A texture with too few pixels for its size is drawn white rather than read past its end.
        if (pixels.size() < static_cast<size_t>(texture.width()) * texture.height()) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return white_;
        }
        if (sized) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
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

GlFrameRenderer::RenderTarget& GlFrameRenderer::TargetFor(const RenderTexture& texture) {
    auto* target = dynamic_cast<RenderTarget*>(texture.store());
    if (!target || target->owner != this) {
        // New, or from a renderer that has gone: a texture and a framebuffer of our own. Pixels
        // the other store holds come back to the CPU first, to be uploaded from there.
        if (texture.pixelsInStore()) texture.pixels();
        auto made = std::make_shared<RenderTarget>();
        made->owner = this;
        glGenTextures(1, &made->texture);
        glBindTexture(GL_TEXTURE_2D, made->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &made->framebuffer);
        targets_.push_back(made);
        texture.SetStore(made);
        target = made.get();
    }
    if (target->width != texture.width() || target->height != texture.height()) {
        target->width = texture.width();
        target->height = texture.height();
        target->version = 0;
        glBindTexture(GL_TEXTURE_2D, target->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width, target->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    }
    return *target;
}

GlFrameRenderer::RenderTarget& GlFrameRenderer::CurrentTarget(const RenderTexture& texture) {
    RenderTarget& target = TargetFor(texture);
    if (target.version != texture.version()) {
        // The CPU's pixels are newer (an effect wrote them, or the texture is new).
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.pixels().data());
        target.version = texture.version();
    }
    return target;
}

bool GlFrameRenderer::Download(const RenderTarget& target, std::vector<Color32>& into, int width, int height) {
    if (!valid_ || target.width != width || target.height != height) return false;
    into.resize(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // The target's first row is the image's top row, as the CPU keeps it: no flip.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_);
    return true;
}

void GlFrameRenderer::BindTexture(const Texture& texture) {
    auto* render = dynamic_cast<const RenderTexture*>(&texture);
    if (!render) {
        TextureFor(texture);
        return;
    }
    RenderTarget& target = CurrentTarget(*render);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    if (target.wrap != texture.wrapMode) {
        GLint w = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        target.wrap = texture.wrapMode;
    }
}

void GlFrameRenderer::DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture,
                                    BlendMode blend, const RectInt& clip, DepthTest depth, const RectInt*) {
    DrawVertices(vertices.data(), vertices.size(), texture, blend, clip, depth);
}

void GlFrameRenderer::DrawVertices(const ScreenVertex* vertices, size_t count, const Texture* texture,
                                   BlendMode blend, const RectInt& clip, DepthTest depth) {
    count = count / 3 * 3;
    if (!valid_ || count == 0 || clip.empty()) return;
    unsigned needs = 0;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        needs = kTexture;
        bool white = true, evenW = true;
        const Color32 opaqueWhite{255, 255, 255, 255};
        for (size_t i = 0; i < count && (white || evenW); ++i) {
            white = white && vertices[i].color == opaqueWhite;
            evenW = evenW && vertices[i].w == vertices[0].w;
        }
        if (!white) needs |= kVertexColour;
        if (!evenW) needs |= kPerspective;
    }
    const DrawProgram* program = ProgramFor(needs);
    if (!program) return;
    UseProgram(*program);
    Scissor(clip);
    SetBlend(blend);
    SetDepth(depth);
    glActiveTexture(GL_TEXTURE0);
    if (needs & kTexture) BindTexture(*texture);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ScreenVertex)), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

void GlFrameRenderer::RestoreFrameState() {
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    glViewport(0, 0, width_, height_);
    current_ = nullptr;  // the post program was in use
    glBindVertexArray(vao_);
}

void GlFrameRenderer::ReadPixels(const RectInt& area, RenderTexture& into) {
    if (into.width() != area.width || into.height() != area.height) into.Reinitialize(area.width, area.height);
    if (!valid_) return;
    RenderTarget& target = TargetFor(into);
    int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
    int x1 = std::clamp(area.x + area.width, 0, width_), y1 = std::clamp(area.y + area.height, 0, height_);
    glDisable(GL_SCISSOR_TEST);  // blits and clears obey it
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    bool readable = FrameReadable("cannot read the frame");
    if (!readable || x1 - x0 < target.width || y1 - y0 < target.height) {
        // What lies off the screen (or is gone) reads clear.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (readable && x1 > x0 && y1 > y0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_);
        // The frame's rows count from the bottom, the texture's from the top: the copy flips.
        glBlitFramebuffer(x0, height_ - y1, x1, height_ - y0, x0 - area.x, y1 - area.y, x1 - area.x, y0 - area.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    into.MarkDrawnInStore();
    target.version = into.version();
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
}

void GlFrameRenderer::WritePixels(const RenderTexture& from, const RectInt& area) {
    if (!valid_ || area.empty()) return;
    RenderTarget& target = CurrentTarget(from);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameTarget_);
    // Stretched to the area if their sizes differ; flipped back to the frame's rows.
    glBlitFramebuffer(0, 0, target.width, target.height, area.x, height_ - area.y, area.x + area.width,
                      height_ - area.y - area.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
}

void GlFrameRenderer::Blit(const Texture& source, RenderTexture& destination, const PostPass& pass) {
    if (!valid_ || &source == &destination) {
        // Read and written at once the image would feed back into itself; the CPU copes.
        RunPostPassOnCpu(source, destination, pass);
        return;
    }
    RenderTarget& into = TargetFor(destination);
    glActiveTexture(GL_TEXTURE0);
    if (auto* render = dynamic_cast<const RenderTexture*>(&source))
        glBindTexture(GL_TEXTURE_2D, CurrentTarget(*render).texture);
    else
        TextureFor(source);
    glBindSampler(0, linearSampler_);
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, into.width, into.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const PostProgram& post =
        post_[pass.kind == PostPass::Kind::Blur ? 1 : pass.kind == PostPass::Kind::Grayscale ? 2 : 0];
    glUseProgram(post.id);
    glUniform2f(post.sourceSize, static_cast<float>(source.width()), static_cast<float>(source.height()));
    glUniform2f(post.scale, static_cast<float>(source.width()) / into.width,
                static_cast<float>(source.height()) / into.height);
    glUniform1f(post.offset, pass.tapOffset());
    glUniform4f(post.tint, pass.tint.r, pass.tint.g, pass.tint.b, pass.tint.a);
    glBindVertexArray(postVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindSampler(0, 0);
    destination.MarkDrawnInStore();
    into.version = destination.version();
    RestoreFrameState();
}

bool GlFrameRenderer::FrameReadable(const char* what) {
    if (frameTarget_ != 0 || !shown_) return true;
    if (!reportedUnreadable_)
        Log::Error(std::string("Renderer: ") + what +
                   ": the frame was drawn straight into the window and is gone once shown (keep frames, or ask "
                   "for the next one to be kept, before drawing it)");
    reportedUnreadable_ = true;
    return false;
}

void GlFrameRenderer::Present(int windowWidth, int windowHeight) {
    shown_ = true;
    if (frameTarget_ == 0) return;  // drawn in the window already
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The copy covers the whole window, so it needs no clear first.
    bool sameSize = windowWidth == width_ && windowHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
}

std::vector<Color32> GlFrameRenderer::ReadFrame() {
    std::vector<Color32> rows(static_cast<size_t>(width_) * height_);
    std::vector<Color32> out(rows.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int row = 0; row < height_; ++row)
        std::memcpy(out.data() + static_cast<size_t>(row) * width_,
                    rows.data() + static_cast<size_t>(height_ - 1 - row) * width_, static_cast<size_t>(width_) * 4);
    return out;
}

bool GlFrameRenderer::SavePNG(const std::string& path) {
    if (!valid_ || !FrameReadable(("cannot write " + path).c_str())) return false;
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
