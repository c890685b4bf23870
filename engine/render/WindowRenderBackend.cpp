#include "engine/render/WindowRenderBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlFrameRenderer.h"
#include "engine/render/PostPass.h"
#include "engine/render/SdlSurfaceRenderer.h"

namespace engine {
namespace {

// Frames after a full-screen switch during which the window's real size is watched: a window
// manager applies the switch a little later, or only in part.
constexpr int kWatchFramesAfterSwitch = 60;

// The size the window really has on screen. SDL reports the size it asked for: under X with no
// window manager a full-screen request is never applied, yet SDL then reports the display's size.
bool RealWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            width = attributes.width;
            height = attributes.height;
        }
    }
#endif
    return width > 0 && height > 0;
}

bool IsInvisibleDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// SDL_VIDEODRIVER holds one driver name or a comma-separated list of them.
bool AskedFor(const char* asked, const char* driver) {
    if (!asked) return false;
    std::string list(asked);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Whether the window's pixels are the frame's with the alpha byte left unused (a browser
// canvas's surface): then the frame is copied as it is, where SDL's blit would convert each
// pixel (a sixth of a software frame in the page).
bool SameLayoutBarAlpha(const SDL_Surface* frame, const SDL_Surface* target) {
    const SDL_PixelFormat& f = *frame->format;
    const SDL_PixelFormat& t = *target->format;
    return f.BytesPerPixel == 4 && t.BytesPerPixel == 4 && t.Amask == 0 && f.Rmask == t.Rmask && f.Gmask == t.Gmask &&
           f.Bmask == t.Bmask;
}
void CopyRows(SDL_Surface* frame, SDL_Surface* target, int rows) {
    if (SDL_LockSurface(target) != 0) return;
    size_t bytes = static_cast<size_t>(frame->w) * 4;
    if (frame->pitch == target->pitch && static_cast<size_t>(frame->pitch) == bytes)
        std::memcpy(target->pixels, frame->pixels, bytes * static_cast<size_t>(rows));
    else
        for (int y = 0; y < rows; ++y)
            std::memcpy(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch,
                        static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch, bytes);
    SDL_UnlockSurface(target);
}

// The frame drawn on the CPU and copied into SDL's window surface.
struct SurfaceFrame {
    SurfaceFrame(SDL_Window*, int w, int h) : draw(w, h) {}
    bool valid() const { return draw.valid(); }
    void Begin(int, int) {}
    void SetKeepFrames(bool) {}
    void KeepNextFrame() {}
    void Blit(const Texture& source, RenderTexture& destination, const PostPass& pass) {
        RunPostPassOnCpu(source, destination, pass);
    }
    void Present(SDL_Window* window, int windowW, int windowH) {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target) {
            if (!warned) Log::Error(std::string("Window: cannot draw into the window: ") + SDL_GetError());
            warned = true;
            return;
        }
        SDL_Surface* frame = draw.surface();
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        // Into the part of the window that is really on screen: where a full-screen switch was
        // refused SDL's surface is the display's size while the window kept its own.
        SDL_Rect into{0, 0, std::min(windowW, target->w), std::min(windowH, target->h)};
        if (into.w == frame->w && into.h == frame->h && SameLayoutBarAlpha(frame, target)) CopyRows(frame, target, into.h);
        else if (into.w == frame->w && into.h == frame->h) SDL_BlitSurface(frame, nullptr, target, &into);
        else SDL_BlitScaled(frame, nullptr, target, &into);
        SDL_UpdateWindowSurface(window);
    }
    SdlSurfaceRenderer draw;
    bool warned = false;
};

// The frame drawn by OpenGL into its own framebuffer and copied onto the window's.
struct GlFrame {
    // Declared before the renderer so the context outlives the GL objects made on it.
    struct Context {
        SDL_GLContext handle;
        ~Context() { SDL_GL_DeleteContext(handle); }
    };
    GlFrame(SDL_Window*, int w, int h, SDL_GLContext c, bool gles) : context{c}, draw(w, h, gles) {}
    bool valid() const { return draw.valid(); }
    void Begin(int windowW, int windowH) { draw.BeginFrame(windowW, windowH); }
    void SetKeepFrames(bool keep) { draw.SetKeepFrames(keep); }
    void KeepNextFrame() { draw.KeepNextFrame(); }
    void Blit(const Texture& source, RenderTexture& destination, const PostPass& pass) {
        draw.Blit(source, destination, pass);
    }
    void Present(SDL_Window* window, int windowW, int windowH) {
        draw.Present(windowW, windowH);
        SDL_GL_SwapWindow(window);
    }
    Context context;
    GlFrameRenderer draw;
};

template <class Frame> class SdlWindowBackend final : public WindowRenderBackend {
public:
    template <class... Args>
    SdlWindowBackend(const char* name, SDL_Window* window, int w, int h, Args... args)
        : name_(name), window_(window), frame_(std::make_unique<Frame>(window, w, h, args...)) {
        RealWindowSize(window_, windowW_, windowH_);
    }
    ~SdlWindowBackend() override {
        frame_.reset();  // GL objects go while their context still exists
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool valid() const { return frame_->valid(); }
    std::string frameError() const { return draw().error(); }

    const char* name() const override { return name_; }
    int width() const override { return draw().width(); }
    int height() const override { return draw().height(); }
    bool drawsPixels() const override { return frame_->valid(); }
    void Resize(int w, int h) override {
        draw().Resize(w, h);
        scaleX_ = windowW_ > 0 ? static_cast<float>(w) / windowW_ : 1.0f;
        scaleY_ = windowH_ > 0 ? static_cast<float>(h) / windowH_ : 1.0f;
    }
    void BeginFrame() override { frame_->Begin(windowW_, windowH_); }
    void SetKeepFrames(bool keep) override { frame_->SetKeepFrames(keep); }
    void KeepNextFrame() override { frame_->KeepNextFrame(); }
    void Clear(Color color, const RectInt& area) override { draw().Clear(color, area); }
    void ClearGradient(Color top, Color bottom, const RectInt& area) override { draw().ClearGradient(top, bottom, area); }
    void ClearDepth(const RectInt& area) override { draw().ClearDepth(area); }
    void DrawTriangles(const std::vector<ScreenVertex>& v, const Texture* t, BlendMode b, const RectInt& clip,
                       DepthTest depth) override {
        draw().DrawTriangles(v, t, b, clip, depth);
    }
    void DrawTrianglesIn(const std::vector<ScreenVertex>& v, const Texture* t, BlendMode b, const RectInt& area,
                         const RectInt& clip, DepthTest depth) override {
        draw().DrawTriangles(v, t, b, clip, depth, &area);
    }
    void ReadPixels(const RectInt& area, RenderTexture& into) override { draw().ReadPixels(area, into); }
    void WritePixels(const RenderTexture& from, const RectInt& area) override { draw().WritePixels(from, area); }
    void Blit(const Texture& source, RenderTexture& destination, const PostPass& pass) override {
        frame_->Blit(source, destination, pass);
    }
    bool SavePNG(const std::string& path) override { return draw().SavePNG(path); }

    void EndFrame() override {
        if (watchFrames_ > 0) {
            --watchFrames_;
            FollowRealSize();
        }
        frame_->Present(window_, windowW_, windowH_);
    }

    bool isFullscreen() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
    void SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Error(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        FollowRealSize();
        watchFrames_ = kWatchFramesAfterSwitch;
    }

    uint32_t windowId() const override { return SDL_GetWindowID(window_); }
    int windowWidth() const override { return windowW_; }
    int windowHeight() const override { return windowH_; }
    void OnWindowResized(int w, int h) override {
        // An event may carry the size SDL asked for rather than the one the window got.
        RealWindowSize(window_, w, h);
        if (w <= 0 || h <= 0) return;
        windowW_ = w;
        windowH_ = h;
        draw().Resize(std::max(1, static_cast<int>(w * scaleX_)), std::max(1, static_cast<int>(h * scaleY_)));
    }
    void WindowToScreen(float wx, float wy, float& sx, float& sy) const override {
        float fx = windowW_ > 0 ? static_cast<float>(draw().width()) / windowW_ : 1.0f;
        float fy = windowH_ > 0 ? static_cast<float>(draw().height()) / windowH_ : 1.0f;
        sx = wx * fx;
        sy = draw().height() - wy * fy;
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    auto& draw() { return frame_->draw; }
    const auto& draw() const { return frame_->draw; }
    void FollowRealSize() {
        int w = 0, h = 0;
        if (RealWindowSize(window_, w, h) && (w != windowW_ || h != windowH_)) OnWindowResized(w, h);
    }

    const char* name_;
    SDL_Window* window_;
    std::unique_ptr<Frame> frame_;
    int windowW_ = 0, windowH_ = 0;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;  // rendering resolution over window size
    int watchFrames_ = 0;
};

// A window with a GL context and a frame renderer on it; null (with `why`) when either fails.
std::unique_ptr<WindowRenderBackend> CreateGlWindow(const std::string& title, int width, int height, Uint32 flags,
                                                    std::string& why) {
    struct Version {
        int profile, major, minor;
        bool gles;
        int depthBits;
    };
    // Frames the window's size are drawn straight into its buffer, which needs depth then; a
    // window without depth still shows frames drawn in a framebuffer of our own.
    const Version versions[] = {
#if !defined(__EMSCRIPTEN__)  // a page has WebGL 2, which is OpenGL ES 3.0
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, 24},
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, 0},
#endif
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, 24},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, 0}};
    for (Version v : versions) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, v.depthBits);
        SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, flags | SDL_WINDOW_OPENGL);
        if (!window) {
            why = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            why = SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        // The player holds the frame rate; waiting for the display as well would halve it.
        SDL_GL_SetSwapInterval(0);
        int w = width, h = height;
        SDL_GetWindowSize(window, &w, &h);
        auto backend = std::make_unique<SdlWindowBackend<GlFrame>>("opengl-window", window, w, h, context, v.gles);
        if (backend->valid()) return backend;
        why = "the context cannot draw: " + backend->frameError();
        SDL_InitSubSystem(SDL_INIT_VIDEO);  // going, the backend releases its use of video
        backend.reset();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<WindowRenderBackend> CreateWindowRenderBackend(const std::string& title, int width, int height,
                                                               std::string* error, WindowDrawing drawing) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing; a window nobody can see
    // is no window, unless the user asked for that driver by name.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && IsInvisibleDriver(driver)) {
        if (!AskedFor(SDL_getenv("SDL_VIDEODRIVER"), driver)) {
            if (error) *error = std::string("no display (SDL could only offer its \"") + driver + "\" video driver)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (drawing == WindowDrawing::Gpu) {
        std::string why;
        if (auto gl = CreateGlWindow(title, width, height, flags, why)) return gl;
        // One line, and the game goes on in software.
        Log::Error("Window: no OpenGL 3.3 or OpenGL ES 3.0 context (" + why + "); drawing in software instead");
    }
    // SDL would otherwise show the window surface through an OpenGL renderer of its own, which
    // loads the whole GL driver (about 96 MB) just to copy finished frames; X's shared memory
    // images do that job.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          flags);
    if (!window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int w = width, h = height;
    SDL_GetWindowSize(window, &w, &h);
    // Each backend quits the video subsystem once when it goes; keep the count balanced.
    return std::make_unique<SdlWindowBackend<SurfaceFrame>>("window", window, w, h);
}

}  // namespace engine
