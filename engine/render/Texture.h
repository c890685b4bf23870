#pragma once
// Images that materials and UI graphics draw with: Texture2D (from PNG files or made in code)
// and RenderTexture (what cameras and post effects draw into). Pixels are RGBA8, stored top
// row first; texture coordinate v = 0 is the bottom row, as meshes expect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
public:
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});
    ~Texture() override = default;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // Row-major, top row first. A render texture a GPU backend drew into brings its pixels back
    // from there on the first read.
    const std::vector<Color32>& pixels() const {
        if (pixelsElsewhere_) FetchPixels();
        return pixels_;
    }
    std::vector<Color32>& mutablePixels() {
        if (pixelsElsewhere_) FetchPixels();
        return pixels_;
    }
    // (x, y) with y = 0 the bottom row; outside the image reads clear.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    Color GetPixelBilinear(float u, float v) const;
    // Marks the pixels changed, so drawing backends upload them again. While the newest pixels
    // are a backend's own, nobody can have changed them here, and there is nothing to mark.
    void Apply() {
        if (!pixelsElsewhere_) ++version_;
    }
    uint64_t version() const { return version_; }
    // Unique for the life of the program (addresses may be reused; this is not).
    uint64_t uid() const { return uid_; }
    // Changes the size; the pixels are reset to `fill`.
    void Reinitialize(int width, int height, Color32 fill = {0, 0, 0, 0});

    bool SavePNG(const std::string& path) const;

protected:
    // A texture of that size whose pixels are elsewhere until FetchPixels brings them.
    struct PixelsElsewhere {};
    Texture(int width, int height, PixelsElsewhere);

    // Brings back the pixels held elsewhere (a GPU's render texture, an image file not yet
    // decoded) and clears pixelsElsewhere_.
    virtual void FetchPixels() const { pixelsElsewhere_ = false; }

    int width_;
    int height_;
    // A cache of the backend's copy while pixelsElsewhere_ is set, so filled by const reads.
    mutable std::vector<Color32> pixels_;
    mutable bool pixelsElsewhere_ = false;
    uint64_t version_ = 1;
    uint64_t uid_;
};

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255}) : Texture(width, height, fill) {}

    // Null (with one error line naming the file) when the file is missing or not an image. A
    // PNG file is only measured here and decoded when its pixels are first read, so pictures
    // loaded with a scene but never drawn (the backgrounds of other stages) cost no decoding
    // and no memory; one that turns out broken then logs one error line and reads white.
    static std::shared_ptr<Texture2D> LoadPNG(const std::string& path);
    // Whether the pixels are still in the file, not yet decoded.
    bool decoded() const { return !pixelsElsewhere_; }

    // Procedural textures.
    static std::shared_ptr<Texture2D> Solid(Color c, int size = 4);
    static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
    // White with alpha falling from 1 at the centre to 0 at the rim: the default particle.
    static std::shared_ptr<Texture2D> RadialFalloff(int size);
    // Top-to-bottom blend from `top` to `bottom`.
    static std::shared_ptr<Texture2D> VerticalGradient(int width, int height, Color top, Color bottom);

private:
    struct Deferred {};
    Texture2D(int width, int height, std::string path, Deferred);
    void FetchPixels() const override;

    mutable std::string path_;  // the PNG file the pixels come from, until decoded
};

}  // namespace engine
