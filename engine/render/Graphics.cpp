#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {

struct Rgba {
    float r, g, b, a;
};

// Bilinear read in source pixel units (pixel centres at +0.5), clamped at the edges.
Rgba Sample(const Texture& t, float x, float y) {
    int w = t.width(), h = t.height();
    x -= 0.5f;
    y -= 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    int x1 = std::clamp(x0 + 1, 0, w - 1), y1 = std::clamp(y0 + 1, 0, h - 1);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const auto& p = t.pixels();
    const Color32& a = p[static_cast<size_t>(y0) * w + x0];
    const Color32& b = p[static_cast<size_t>(y0) * w + x1];
    const Color32& c = p[static_cast<size_t>(y1) * w + x0];
    const Color32& d = p[static_cast<size_t>(y1) * w + x1];
    float wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy), wc = (1 - fx) * fy, wd = fx * fy;
    return {a.r * wa + b.r * wb + c.r * wc + d.r * wd, a.g * wa + b.g * wb + c.g * wc + d.g * wd,
            a.b * wa + b.b * wb + c.b * wc + d.b * wd, a.a * wa + b.a * wb + c.a * wc + d.a * wd};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

enum class Pass { Copy, Blur, Grayscale };

}  // namespace

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
    Pass pass = Pass::Copy;
    float blur = 0;
    Color tint = Color::white();
    if (material) {
        const std::string& shader = material->shaderName();
        if (shader.find("Blur") != std::string::npos) {
            pass = Pass::Blur;
            blur = std::max(0.0f, material->GetFloat("_BlurSize"));
        } else if (shader.find("Grayscale") != std::string::npos) {
            pass = Pass::Grayscale;
        }
        tint = material->color();
    }
    int dw = destination.width(), dh = destination.height();
    float sx = static_cast<float>(source.width()) / dw, sy = static_cast<float>(source.height()) / dh;
    // Taps sit at least a source pixel apart so even a zero blur smooths a down-scaled copy.
    float offset = 0.5f + blur * 0.25f;
    auto& out = destination.mutablePixels();
    for (int y = 0; y < dh; ++y) {
        float cy = (y + 0.5f) * sy;
        for (int x = 0; x < dw; ++x) {
            float cx = (x + 0.5f) * sx;
            Rgba c;
            if (pass == Pass::Blur) {
                Rgba a = Sample(source, cx - offset, cy - offset), b = Sample(source, cx + offset, cy - offset);
                Rgba d = Sample(source, cx - offset, cy + offset), e = Sample(source, cx + offset, cy + offset);
                c = {(a.r + b.r + d.r + e.r) * 0.25f, (a.g + b.g + d.g + e.g) * 0.25f, (a.b + b.b + d.b + e.b) * 0.25f,
                     (a.a + b.a + d.a + e.a) * 0.25f};
            } else {
                c = Sample(source, cx, cy);
                if (pass == Pass::Grayscale) {
                    float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
                    c = {l, l, l, c.a};
                }
            }
            out[static_cast<size_t>(y) * dw + x] = {Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b),
                                                    Byte(c.a * tint.a)};
        }
    }
    destination.Apply();
}

}  // namespace engine
