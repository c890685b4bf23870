/*
 * Images held in memory as RGBA8 rows, top row first, while pixel coordinates count y upward from
 * the bottom; GetPixel and SetPixel do the flip, and the samplers and generators here go through
 * them. A PNG whose header gives a usable size becomes a texture with no pixels yet, and
 * FetchPixels decodes the file later. Other images are decoded while loading. Width and height are
 * raised to at least 1, so a texture has at least one pixel.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Atomic, so textures built on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> gNextTextureUid{1};

float Channel(const Color32& c, int i) {
    switch (i) {
        case 0: return c.r;
        case 1: return c.g;
        case 2: return c.b;
        default: return c.a;
    }
}
}  // namespace

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), uid_(gNextTextureUid++) {
    // The cast widens before the multiplication, which would otherwise be done in int.
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

Texture::Texture(int width, int height, PixelsElsewhere)
    : width_(std::max(1, width)), height_(std::max(1, height)), uid_(gNextTextureUid++) {
    pixelsElsewhere_ = true;
}

// The object keeps its uid_ through the change of size. Apply comes last, once size and pixels
// agree again.
void Texture::Reinitialize(int width, int height, Color32 fill) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelsElsewhere_ = false;  // every pixel is set anew here
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
    Apply();
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // With height 4, y = 0 reads stored row 3 and y = 3 reads stored row 0.
    return pixels()[static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    mutablePixels()[static_cast<size_t>(height_ - 1 - y) * width_ + x] = c;
}

// Texel centres lie at half coordinates, hence the 0.5 shift. With width 4, u = 0.5 gives fx =
// 1.5, an equal mix of columns 1 and 2.
Color Texture::GetPixelBilinear(float u, float v) const {
    float fx = u * width_ - 0.5f;
    float fy = v * height_ - 0.5f;
    // Floor, not a plain cast: at u = 0, fx is -0.5, and truncating to 0 would make the weight tx
    // negative instead of 0.5.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        if (wrapMode == TextureWrapMode::Repeat) {
            // % keeps the sign of a negative x, so the width is added and the remainder taken
            // again: -1 with width 4 becomes 3.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        } else {
            x = std::clamp(x, 0, width_ - 1);
            y = std::clamp(y, 0, height_ - 1);
        }
        return GetPixel(x, y);
    };
    Color32 c00 = at(x0, y0), c10 = at(x0 + 1, y0), c01 = at(x0, y0 + 1), c11 = at(x0 + 1, y0 + 1);
    float out[4];
    for (int i = 0; i < 4; ++i) {
        // Here "top" is the row at y0, which is the lower of the two in the picture since y counts
        // upward.
        float top = Channel(c00, i) * (1 - tx) + Channel(c10, i) * tx;
        float bottom = Channel(c01, i) * (1 - tx) + Channel(c11, i) * tx;
        out[i] = (top * (1 - ty) + bottom * ty) / 255.0f;
    }
    return {out[0], out[1], out[2], out[3]};
}

bool Texture::SavePNG(const std::string& path) const {
    // The surface borrows the texture's pixels without copying them, so they must stay in place
    // until it is freed; freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels().data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Texture.SavePNG: " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Texture.SavePNG: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

namespace {

// The image's size from a PNG file's signature and header chunk; false for anything else.
bool PngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    // The 24 bytes are the signature (8), the chunk length (4), its type (4), width (4) and height
    // (4). A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto word = [&](int at) {
        // PNG numbers are big-endian. Each byte is widened first, as shifting a high byte by 24
        // could overflow int.
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    const uint32_t w = word(16), h = word(20);
    // Sizes a decoder refuses anyway are left to it, to be reported at once.
    constexpr uint32_t kLargest = 1u << 14;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The whole image as RGBA rows, top first, or false with one error line.
bool Decode(const std::string& path, int& width, int& height, std::vector<Color32>& pixels) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Texture2D: cannot read image " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Texture2D: cannot convert image " + path + ": " + SDL_GetError());
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    pixels.resize(static_cast<size_t>(width) * height);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are copied one by one because the surface's pitch may be larger than the row's
        // pixels.
        auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        std::copy_n(reinterpret_cast<const Color32*>(src), rgba->w, pixels.begin() + static_cast<ptrdiff_t>(row) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string path, Deferred)
    : Texture(width, height, PixelsElsewhere{}), path_(std::move(path)) {}

// A file damaged after its header still yields a texture here; the failure shows only in
// FetchPixels. On the direct path it returns null.
std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::string& path) {
    int width = 0, height = 0;
    if (PngSize(path, width, height))
        return std::shared_ptr<Texture2D>(new Texture2D(width, height, path, Deferred{}));
    std::vector<Color32> pixels;
    if (!Decode(path, width, height, pixels)) return nullptr;
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->pixels_ = std::move(pixels);
    return texture;
}

// Decoding is tried once: whatever the result, the flag is cleared and pixels_ ends up filled to
// the size given at load, which indexing relies on.
void Texture2D::FetchPixels() const {
    pixelsElsewhere_ = false;
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    if (Decode(path_, width, height, pixels) && width == width_ && height == height_) {
        pixels_ = std::move(pixels);
    } else {
        // Decode leaves the vector empty when it fails and has then logged its own error, so this
        // reports only a size mismatch.
        if (!pixels.empty()) Log::Error("Texture2D: " + path_ + " changed size since it was loaded; drawn white");
        pixels_.assign(static_cast<size_t>(width_) * height_, Color32{255, 255, 255, 255});
    }
    path_.clear();
    path_.shrink_to_fit();
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color c, int size) {
    return std::make_shared<Texture2D>(size, size, c.ToBytes());
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(size, size);
    // At least 1, so the divisions below are valid. Size 10 with 4 cells gives 2-pixel cells,
    // hence five across.
    int cell = std::max(1, size / std::max(1, cells));
    Color32 ca = a.ToBytes(), cb = b.ToBytes();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
    t->filterMode = FilterMode::Point;
    t->wrapMode = TextureWrapMode::Repeat;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::RadialFalloff(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep flattens the ramp at centre and rim: 0.5 stays 0.5, while 0.25 drops to
            // about 0.16.
            a = a * a * (3 - 2 * a);
            t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    return t;
}

std::shared_ptr<Texture2D> Texture2D::VerticalGradient(int width, int height, Color top, Color bottom) {
    auto t = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        // y = 0 is the bottom row, so f runs from bottom to top: 0, 0.5, 1 for height 3. A single
        // row takes the bottom colour and avoids dividing by zero.
        float f = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;
        Color32 c = Color::Lerp(bottom, top, f).ToBytes();
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, c);
    }
    return t;
}

}  // namespace engine
