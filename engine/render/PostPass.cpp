#include "engine/render/PostPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Where a bilinear read at one coordinate (source pixel units, pixel centres at +0.5) falls
// along one axis: the two pixels, clamped at the edges, and the weight of the second. A pass
// reads at the same columns on every row and the same rows on every column, so these are
// worked out once per column and per row.
struct Tap {
    int first, second;
    float weight;
};

Tap TapAt(float p, int size) {
    p -= 0.5f;
    int first = static_cast<int>(std::floor(p));
    float weight = p - first;
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1), weight};
}

// Taps for target pixels 0 .. count-1 at (i + 0.5) * scale + shift.
void Taps(std::vector<Tap>& out, int count, float scale, float shift, int size) {
    out.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = TapAt((i + 0.5f) * scale + shift, size);
}

// Adds the read along a row at `tap` to out[0..3] (r, g, b, a).
void AddAlongRow(const Color32* row, const Tap& tap, float* out) {
    const Color32& a = row[tap.first];
    const Color32& b = row[tap.second];
    float wb = tap.weight, wa = 1 - wb;
    out[0] += a.r * wa + b.r * wb;
    out[1] += a.g * wa + b.g * wb;
    out[2] += a.b * wa + b.b * wb;
    out[3] += a.a * wa + b.a * wb;
}

// Adds the read down the columns at `tap`, between two rows of `rowLength` floats, to `out`.
void AddDownColumns(const float* rows, size_t rowLength, const Tap& tap, float* out) {
    const float* a = rows + static_cast<size_t>(tap.first) * rowLength;
    const float* b = rows + static_cast<size_t>(tap.second) * rowLength;
    float wb = tap.weight, wa = 1 - wb;
    for (size_t i = 0; i < rowLength; ++i) out[i] += a[i] * wa + b[i] * wb;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

PostPass PostPass::For(const Material* material) {
    PostPass pass;
    if (!material) return pass;
    const std::string& shader = material->shaderName();
    if (shader.find("Blur") != std::string::npos) {
        pass.kind = Kind::Blur;
        pass.blurSize = std::max(0.0f, material->GetFloat("_BlurSize"));
    } else if (shader.find("Grayscale") != std::string::npos) {
        pass.kind = Kind::Grayscale;
    }
    pass.tint = material->color();
    return pass;
}

void RunPostPassOnCpu(const Texture& source, RenderTexture& destination, const PostPass& pass) {
    int sw = source.width(), sh = source.height();
    int dw = destination.width(), dh = destination.height();
    const Color tint = pass.tint;
    const bool white = tint.r == 1 && tint.g == 1 && tint.b == 1 && tint.a == 1;
    if (&source == &destination) {
        // Read and written at once, the image would smear into itself; only a plain copy is safe.
        if (pass.kind != PostPass::Kind::Copy || !white) {
            RenderTexture copy(sw, sh);
            copy.mutablePixels() = source.pixels();
            RunPostPassOnCpu(copy, destination, pass);
        }
        return;
    }
    // A same-size plain copy reads each pixel at its centre: exactly the source.
    if (pass.kind == PostPass::Kind::Copy && white && sw == dw && sh == dh) {
        std::memcpy(destination.mutablePixels().data(), source.pixels().data(), static_cast<size_t>(dw) * dh * 4);
        destination.Apply();
        return;
    }
    const Color32* in = source.pixels().data();
    float sx = static_cast<float>(sw) / dw, sy = static_cast<float>(sh) / dh;
    float offset = pass.tapOffset();
    const bool blur = pass.kind == PostPass::Kind::Blur;
    // Blur taps sit `offset` before and after each point; other passes read at the point.
    std::vector<Tap> left, right, top, bottom;
    Taps(left, dw, sx, -offset, sw);
    Taps(top, dh, sy, -offset, sh);
    if (blur) {
        Taps(right, dw, sx, offset, sw);
        Taps(bottom, dh, sy, offset, sh);
    }
    // Bilinear reads, and the blur's pairs of taps, split into reads along each source row for
    // every target column, then reads down those: each source row is read once per column.
    const size_t rowLength = static_cast<size_t>(dw) * 4;
    std::vector<float> across(static_cast<size_t>(sh) * rowLength, 0.0f);
    for (int r = 0; r < sh; ++r) {
        const Color32* row = in + static_cast<size_t>(r) * sw;
        float* o = across.data() + static_cast<size_t>(r) * rowLength;
        for (int x = 0; x < dw; ++x, o += 4) {
            AddAlongRow(row, left[static_cast<size_t>(x)], o);
            if (blur) AddAlongRow(row, right[static_cast<size_t>(x)], o);
        }
    }
    const float mean = blur ? 0.25f : 1.0f;
    std::vector<float> line(rowLength);
    auto& out = destination.mutablePixels();
    for (int y = 0; y < dh; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        AddDownColumns(across.data(), rowLength, top[static_cast<size_t>(y)], line.data());
        if (blur) AddDownColumns(across.data(), rowLength, bottom[static_cast<size_t>(y)], line.data());
        Color32* o = out.data() + static_cast<size_t>(y) * dw;
        for (int x = 0; x < dw; ++x) {
            const float* c = line.data() + static_cast<size_t>(x) * 4;
            float r = c[0] * mean, g = c[1] * mean, b = c[2] * mean, a = c[3] * mean;
            if (pass.kind == PostPass::Kind::Grayscale) r = g = b = r * 0.299f + g * 0.587f + b * 0.114f;
            o[x] = {Byte(r * tint.r), Byte(g * tint.g), Byte(b * tint.b), Byte(a * tint.a)};
        }
    }
    destination.Apply();
}

}  // namespace engine
