#include "engine/render/WindowRenderBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SdlSurfaceRenderer.h"

namespace engine {
namespace {

class SdlWindowBackend final : public WindowRenderBackend {
public:
    SdlWindowBackend(SDL_Window* window, int w, int h) : window_(window), surface_(w, h) {
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
    }
    ~SdlWindowBackend() override {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const char* name() const override { return "window"; }
    int width() const override { return surface_.width(); }
    int height() const override { return surface_.height(); }
    bool drawsPixels() const override { return surface_.valid(); }
    void Resize(int w, int h) override {
        surface_.Resize(w, h);
        scaleX_ = windowW_ > 0 ? static_cast<float>(w) / windowW_ : 1.0f;
        scaleY_ = windowH_ > 0 ? static_cast<float>(h) / windowH_ : 1.0f;
    }
    void BeginFrame() override { surface_.BeginFrame(); }
    void Clear(Color color, const RectInt& area) override { surface_.Clear(color, area); }
    void ClearGradient(Color top, Color bottom, const RectInt& area) override { surface_.ClearGradient(top, bottom, area); }
    void DrawTriangles(const std::vector<ScreenVertex>& v, const Texture* t, BlendMode b, const RectInt& clip) override {
        surface_.DrawTriangles(v, t, b, clip);
    }
    void ReadPixels(const RectInt& area, RenderTexture& into) override { surface_.ReadPixels(area, into); }
    void WritePixels(const RenderTexture& from, const RectInt& area) override { surface_.WritePixels(from, area); }
    bool SavePNG(const std::string& path) override { return surface_.SavePNG(path); }

    void EndFrame() override {
        surface_.Flush();
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) {
            if (!warned_) Log::Error(std::string("Window: cannot draw into the window: ") + SDL_GetError());
            warned_ = true;
            return;
        }
        SDL_Surface* frame = surface_.surface();
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        if (target->w == frame->w && target->h == frame->h) SDL_BlitSurface(frame, nullptr, target, nullptr);
        else SDL_BlitScaled(frame, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_);
    }

    bool isFullscreen() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
    void SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Error(std::string("Window: cannot switch full screen: ") + SDL_GetError());
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        OnWindowResized(w, h);
    }

    uint32_t windowId() const override { return SDL_GetWindowID(window_); }
    void OnWindowResized(int w, int h) override {
        if (w <= 0 || h <= 0) return;
        windowW_ = w;
        windowH_ = h;
        surface_.Resize(std::max(1, static_cast<int>(w * scaleX_)), std::max(1, static_cast<int>(h * scaleY_)));
    }
    void WindowToScreen(float wx, float wy, float& sx, float& sy) const override {
        float fx = windowW_ > 0 ? static_cast<float>(surface_.width()) / windowW_ : 1.0f;
        float fy = windowH_ > 0 ? static_cast<float>(surface_.height()) / windowH_ : 1.0f;
        sx = wx * fx;
        sy = surface_.height() - wy * fy;
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    SDL_Window* window_;
    SdlSurfaceRenderer surface_;
    int windowW_ = 0, windowH_ = 0;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;  // rendering resolution over window size
    bool warned_ = false;
};

}  // namespace

std::unique_ptr<WindowRenderBackend> CreateWindowRenderBackend(const std::string& title, int width, int height,
                                                               std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int w = width, h = height;
    SDL_GetWindowSize(window, &w, &h);
    return std::make_unique<SdlWindowBackend>(window, w, h);
}

}  // namespace engine
