#pragma once
// Backend-private: SDL's software renderer drawing into an RGBA surface that this object owns.
// Shared by the software and window backends. Includes SDL; never include it from game code.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class SdlSurfaceRenderer {
public:
    SdlSurfaceRenderer(int width, int height);
    ~SdlSurfaceRenderer();
    SdlSurfaceRenderer(const SdlSurfaceRenderer&) = delete;
    SdlSurfaceRenderer& operator=(const SdlSurfaceRenderer&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() { return surface_; }

    void Resize(int width, int height);
    void BeginFrame();
    void Clear(Color color, const RectInt& area);
    void ClearGradient(Color top, Color bottom, const RectInt& area);
    void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                       const RectInt& clip);
    void ReadPixels(const RectInt& area, RenderTexture& into);
    void WritePixels(const RenderTexture& from, const RectInt& area);
    // Finishes queued drawing so the surface's pixels are current.
    void Flush();
    bool SavePNG(const std::string& path);

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        long long lastUsedFrame = 0;
    };
    void Create(int width, int height);
    void Destroy();
    SDL_Texture* TextureFor(const Texture& texture);
    RectInt Clip(const RectInt& r) const;

    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    long long frame_ = 0;
    std::string error_;
};

}  // namespace engine
