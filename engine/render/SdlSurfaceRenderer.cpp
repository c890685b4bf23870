#include "engine/render/SdlSurfaceRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
static_assert(sizeof(ScreenVertex) == sizeof(SDL_Vertex), "ScreenVertex must match SDL_Vertex");
static_assert(sizeof(Color32) == 4, "Color32 must be four bytes");
// Cached textures unused for this many frames are freed.
constexpr long long kTextureKeepFrames = 120;

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlSurfaceRenderer::SdlSurfaceRenderer(int width, int height) { Create(width, height); }

SdlSurfaceRenderer::~SdlSurfaceRenderer() { Destroy(); }

void SdlSurfaceRenderer::Create(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 255});
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("cannot create a drawing surface: ") + SDL_GetError();
        Log::Error("Renderer: " + error_);
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot create the software renderer: ") + SDL_GetError();
        Log::Error("Renderer: " + error_);
    }
}

void SdlSurfaceRenderer::Destroy() {
    for (auto& [uid, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void SdlSurfaceRenderer::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    Destroy();
    Create(width, height);
}

void SdlSurfaceRenderer::BeginFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextureKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    Clear(Color::black(), {0, 0, width_, height_});
}

RectInt SdlSurfaceRenderer::Clip(const RectInt& r) const {
    int x0 = std::clamp(r.x, 0, width_), y0 = std::clamp(r.y, 0, height_);
    int x1 = std::clamp(r.x + r.width, 0, width_), y1 = std::clamp(r.y + r.height, 0, height_);
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlSurfaceRenderer::Flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlSurfaceRenderer::Clear(Color color, const RectInt& area) {
    if (!surface_) return;
    Flush();
    RectInt a = Clip(area);
    if (a.empty()) return;
    SDL_Rect rect{a.x, a.y, a.width, a.height};
    Color32 c = color.ToBytes();
    SDL_FillRect(surface_, &rect, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
}

void SdlSurfaceRenderer::ClearGradient(Color top, Color bottom, const RectInt& area) {
    Flush();
    RectInt a = Clip(area);
    for (int row = a.y; row < a.y + a.height; ++row) {
        float t = area.height > 1 ? static_cast<float>(row - area.y) / (area.height - 1) : 0.0f;
        std::fill_n(pixels_.data() + static_cast<size_t>(row) * width_ + a.x, a.width, Color::Lerp(top, bottom, t).ToBytes());
    }
}

SDL_Texture* SdlSurfaceRenderer::TextureFor(const Texture& texture) {
    auto& entry = textures_[texture.uid()];
    if (entry.texture && (entry.width != texture.width() || entry.height != texture.height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                          texture.height());
        if (!entry.texture) {
            Log::Error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            textures_.erase(texture.uid());
            return nullptr;
        }
        entry.width = texture.width();
        entry.height = texture.height();
        entry.version = 0;
    }
    if (entry.version != texture.version()) {
        SDL_UpdateTexture(entry.texture, nullptr, texture.pixels().data(), texture.width() * 4);
        SDL_SetTextureScaleMode(entry.texture,
                                texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        entry.version = texture.version();
    }
    entry.lastUsedFrame = frame_;
    return entry.texture;
}

void SdlSurfaceRenderer::DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture,
                                       BlendMode blend, const RectInt& clip) {
    if (!renderer_ || vertices.size() < 3) return;
    RectInt c = Clip(clip);
    if (c.empty()) return;
    SDL_Rect rect{c.x, c.y, c.width, c.height};
    SDL_RenderSetClipRect(renderer_, &rect);
    SDL_Texture* sdlTexture = texture ? TextureFor(*texture) : nullptr;
    if (sdlTexture) SDL_SetTextureBlendMode(sdlTexture, ToSdl(blend));
    else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    int count = static_cast<int>(vertices.size() / 3 * 3);
    SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices.data()), count, nullptr, 0);
}

void SdlSurfaceRenderer::ReadPixels(const RectInt& area, RenderTexture& into) {
    RectInt a = Clip(area);
    if (into.width() != area.width || into.height() != area.height) into.Reinitialize(area.width, area.height);
    Flush();
    auto& out = into.mutablePixels();
    for (int row = 0; row < a.height; ++row) {
        const Color32* src = pixels_.data() + static_cast<size_t>(a.y + row) * width_ + a.x;
        Color32* dst = out.data() + static_cast<size_t>(a.y - area.y + row) * into.width() + (a.x - area.x);
        std::memcpy(dst, src, static_cast<size_t>(a.width) * 4);
    }
    into.Apply();
}

void SdlSurfaceRenderer::WritePixels(const RenderTexture& from, const RectInt& area) {
    Flush();
    // The image is stretched to the area if their sizes differ.
    RectInt a = Clip(area);
    const auto& src = from.pixels();
    for (int row = 0; row < a.height; ++row) {
        int sy = (a.y - area.y + row) * from.height() / std::max(1, area.height);
        Color32* dst = pixels_.data() + static_cast<size_t>(a.y + row) * width_ + a.x;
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
    if (!surface_) return false;
    Flush();
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
