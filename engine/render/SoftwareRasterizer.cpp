#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/render/RasterBandWorkers.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// a * b / 255, rounded, for bytes.
inline int Mul8(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

struct TexelSource {
    const Color32* texels = nullptr;
    int width = 1, height = 1;
    bool repeat = false;
    bool powerOfTwo = false;
};

// Values at the first pixel of a span and their change per pixel, in 16.16 fixed point:
// colours 0 .. 255, texture coordinates in texels (kept near the image by wrapping the start).
struct SpanStart {
    int r, g, b, a;
    int dr, dg, db, da;
    int64_t u, v, du, dv;
    float z, dz;
};

template <bool kRepeat, bool kPowerOfTwo> inline Color32 Fetch(const TexelSource& t, int64_t u, int64_t v) {
    int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
    if constexpr (kRepeat && kPowerOfTwo) {
        x &= t.width - 1;
        y &= t.height - 1;
    } else if constexpr (kRepeat) {
        x %= t.width;
        y %= t.height;
        if (x < 0) x += t.width;
        if (y < 0) y += t.height;
    } else {
        x = x < 0 ? 0 : (x >= t.width ? t.width - 1 : x);
        y = y < 0 ? 0 : (y >= t.height ? t.height - 1 : y);
    }
    return t.texels[static_cast<size_t>(y) * t.width + x];
}

using SpanFill = void (*)(Color32* dst, float* depth, int n, SpanStart s, const TexelSource& tex);

enum class Texturing { None, Clamp, Repeat, RepeatPowerOfTwo };

// kModulate: the vertex colour is not plain white, so it multiplies the texel.
template <Texturing kTex, bool kModulate, BlendMode kBlend, DepthTest kDepth>
void Fill(Color32* dst, float* depth, int n, SpanStart s, const TexelSource& tex) {
    if constexpr (kTex != Texturing::None && !kModulate && kBlend == BlendMode::Opaque) {
        // The common large case, a picture facing the camera: one texel row per span, all of it
        // inside the image, copied without wrapping or clamping.
        int64_t uLast = s.u + s.du * (n - 1);
        int row = static_cast<int>(s.v >> 16);
        if (s.dv == 0 && row >= 0 && row < tex.height && s.u >= 0 && uLast >= 0 && (s.u >> 16) < tex.width &&
            (uLast >> 16) < tex.width) {
            const Color32* texels = tex.texels + static_cast<size_t>(row) * tex.width;
            for (int i = 0; i < n; ++i, s.u += s.du, s.z += s.dz) {
                if constexpr (kDepth != DepthTest::Off) {
                    if (s.z > depth[i]) continue;
                }
                dst[i] = texels[s.u >> 16];
                if constexpr (kDepth == DepthTest::TestAndWrite) depth[i] = s.z;
            }
            return;
        }
    }
    for (int i = 0; i < n; ++i, s.r += s.dr, s.g += s.dg, s.b += s.db, s.a += s.da, s.u += s.du, s.v += s.dv,
             s.z += s.dz) {
        if constexpr (kDepth != DepthTest::Off) {
            if (s.z > depth[i]) continue;
        }
        int sr, sg, sb, sa;
        if constexpr (kTex == Texturing::None) {
            sr = s.r >> 16;
            sg = s.g >> 16;
            sb = s.b >> 16;
            sa = s.a >> 16;
        } else {
            Color32 t = kTex == Texturing::Clamp ? Fetch<false, false>(tex, s.u, s.v)
                        : kTex == Texturing::Repeat ? Fetch<true, false>(tex, s.u, s.v)
                                                    : Fetch<true, true>(tex, s.u, s.v);
            if constexpr (kModulate) {
                sr = Mul8(s.r >> 16, t.r);
                sg = Mul8(s.g >> 16, t.g);
                sb = Mul8(s.b >> 16, t.b);
                sa = Mul8(s.a >> 16, t.a);
            } else {
                if constexpr (kBlend == BlendMode::Opaque) {
                    dst[i] = t;
                    if constexpr (kDepth == DepthTest::TestAndWrite) depth[i] = s.z;
                    continue;
                }
                sr = t.r;
                sg = t.g;
                sb = t.b;
                sa = t.a;
            }
        }
        Color32& d = dst[i];
        if constexpr (kBlend == BlendMode::Opaque) {
            // One 32-bit store: GCC 12's loop vectoriser gets the four byte stores of this loop
            // wrong in optimised builds (a plain span came out as r, g, r, g).
            static_assert(std::endian::native == std::endian::little && sizeof(Color32) == 4);
            uint32_t packed = static_cast<uint32_t>(sr & 255) | static_cast<uint32_t>(sg & 255) << 8 |
                              static_cast<uint32_t>(sb & 255) << 16 | static_cast<uint32_t>(sa & 255) << 24;
            d = std::bit_cast<Color32>(packed);
        } else if constexpr (kBlend == BlendMode::Alpha) {
            if (sa == 0) continue;
            int ia = 255 - sa;
            d.r = static_cast<uint8_t>(Mul8(sr, sa) + Mul8(d.r, ia));
            d.g = static_cast<uint8_t>(Mul8(sg, sa) + Mul8(d.g, ia));
            d.b = static_cast<uint8_t>(Mul8(sb, sa) + Mul8(d.b, ia));
            d.a = static_cast<uint8_t>(sa + Mul8(d.a, ia));
        } else if constexpr (kBlend == BlendMode::Additive) {
            if (sa == 0) continue;
            d.r = static_cast<uint8_t>(std::min(255, d.r + Mul8(sr, sa)));
            d.g = static_cast<uint8_t>(std::min(255, d.g + Mul8(sg, sa)));
            d.b = static_cast<uint8_t>(std::min(255, d.b + Mul8(sb, sa)));
        } else {
            int ia = 255 - sa;
            d.r = static_cast<uint8_t>(std::min(255, Mul8(sr, d.r) + Mul8(d.r, ia)));
            d.g = static_cast<uint8_t>(std::min(255, Mul8(sg, d.g) + Mul8(d.g, ia)));
            d.b = static_cast<uint8_t>(std::min(255, Mul8(sb, d.b) + Mul8(d.b, ia)));
        }
        if constexpr (kDepth == DepthTest::TestAndWrite) depth[i] = s.z;
    }
}

template <Texturing kTex, bool kModulate, BlendMode kBlend> SpanFill PickDepth(DepthTest depth) {
    switch (depth) {
        case DepthTest::Off: return &Fill<kTex, kModulate, kBlend, DepthTest::Off>;
        case DepthTest::Test: return &Fill<kTex, kModulate, kBlend, DepthTest::Test>;
        case DepthTest::TestAndWrite: return &Fill<kTex, kModulate, kBlend, DepthTest::TestAndWrite>;
    }
    return &Fill<kTex, kModulate, kBlend, DepthTest::Off>;
}

template <Texturing kTex, bool kModulate> SpanFill PickBlend(BlendMode blend, DepthTest depth) {
    switch (blend) {
        case BlendMode::Opaque: return PickDepth<kTex, kModulate, BlendMode::Opaque>(depth);
        case BlendMode::Alpha: return PickDepth<kTex, kModulate, BlendMode::Alpha>(depth);
        case BlendMode::Additive: return PickDepth<kTex, kModulate, BlendMode::Additive>(depth);
        case BlendMode::Multiply: return PickDepth<kTex, kModulate, BlendMode::Multiply>(depth);
    }
    return PickDepth<kTex, kModulate, BlendMode::Alpha>(depth);
}

SpanFill PickFill(Texturing tex, bool modulate, BlendMode blend, DepthTest depth) {
    switch (tex) {
        case Texturing::None: return PickBlend<Texturing::None, true>(blend, depth);
        case Texturing::Clamp:
            return modulate ? PickBlend<Texturing::Clamp, true>(blend, depth) : PickBlend<Texturing::Clamp, false>(blend, depth);
        case Texturing::Repeat:
            return modulate ? PickBlend<Texturing::Repeat, true>(blend, depth) : PickBlend<Texturing::Repeat, false>(blend, depth);
        case Texturing::RepeatPowerOfTwo:
            return modulate ? PickBlend<Texturing::RepeatPowerOfTwo, true>(blend, depth)
                            : PickBlend<Texturing::RepeatPowerOfTwo, false>(blend, depth);
    }
    return PickBlend<Texturing::None, true>(blend, depth);
}

// A run of one colour as 32-bit words, which the compiler widens to vector stores.
void FillRow(Color32* dst, int n, Color32 color) {
    uint32_t word;
    std::memcpy(&word, static_cast<const void*>(&color), 4);
    for (int i = 0; i < n; ++i) std::memcpy(static_cast<void*>(dst + i), &word, 4);
}

int ToFixed(float channel) { return static_cast<int>(std::clamp(channel, 0.0f, 255.99f) * 65536.0f); }

// Pixel index range [first, last) whose centres lie in [from, to), clamped to [lo, hi).
void CentresIn(float from, float to, int lo, int hi, int& first, int& last) {
    float f = std::ceil(std::max(from - 0.5f, static_cast<float>(lo)));
    float l = std::ceil(std::min(to - 0.5f, static_cast<float>(hi)));
    first = static_cast<int>(f);
    last = static_cast<int>(l);
}

}  // namespace

struct SoftwareRasterizer::Span {
    SpanFill fill[2];  // [0] vertex colours all plain white, [1] otherwise
    TexelSource tex;
    bool textured;
};

SoftwareRasterizer::SoftwareRasterizer(int width, int height) { Resize(width, height); }

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::SetThreads(int threads, int pixelsPerThread) {
    // Past a handful the frame's memory, not the arithmetic, sets the pace.
    constexpr int kMostThreadsByCores = 8, kMostThreads = 64;
    if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreadsByCores);
    threads = std::min(threads, kMostThreads);
    pixelsPerThread_ = std::max(0, pixelsPerThread);
    if (threads == threads_) return;
    threads_ = threads;
    workers_.reset();
}

template <class Draw> void SoftwareRasterizer::ForBands(const RectInt& area, double pixels, Draw&& draw) {
    // One thread for every so many pixels the call covers: a thread woken for a little work costs
    // more than it saves.
    int wanted = threads_;
    if (pixelsPerThread_ > 0) wanted = static_cast<int>(std::min<double>(threads_, pixels / pixelsPerThread_));
    if (wanted <= 1 || area.height < 2) {
        draw(area);
        return;
    }
    if (!workers_) workers_ = std::make_unique<RasterBandWorkers>(threads_);
    // A few bands per thread, so one that lands on a busy part of the screen does not hold up
    // the rest.
    constexpr int kBandsPerThread = 4;
    int bands = std::min(area.height, wanted * kBandsPerThread);
    int rows = (area.height + bands - 1) / bands;
    bands = (area.height + rows - 1) / rows;
    auto band = [&](int b) {
        int first = area.y + b * rows;
        draw(RectInt{area.x, first, area.width, std::min(rows, area.y + area.height - first)});
    };
    workers_->Run(bands, band, wanted - 1);
}

void SoftwareRasterizer::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 255});
    depth_.assign(static_cast<size_t>(width_) * height_, 1.0f);
}

RectInt SoftwareRasterizer::ClipToScreen(const RectInt& r) const {
    int x0 = std::clamp(r.x, 0, width_), y0 = std::clamp(r.y, 0, height_);
    int x1 = std::clamp(r.x + r.width, 0, width_), y1 = std::clamp(r.y + r.height, 0, height_);
    return {x0, y0, x1 - x0, y1 - y0};
}

void SoftwareRasterizer::Clear(Color32 color, const RectInt& area, bool depthToo) {
    RectInt a = ClipToScreen(area);
    ForBands(a, static_cast<double>(a.width) * a.height, [&](const RectInt& rows) {
        for (int row = rows.y; row < rows.y + rows.height; ++row) {
            size_t at = static_cast<size_t>(row) * width_ + a.x;
            FillRow(pixels_.data() + at, a.width, color);
            if (depthToo) std::fill_n(depth_.data() + at, a.width, 1.0f);
        }
    });
}

void SoftwareRasterizer::ClearDepth(const RectInt& area) {
    RectInt a = ClipToScreen(area);
    ForBands(a, static_cast<double>(a.width) * a.height, [&](const RectInt& rows) {
        for (int row = rows.y; row < rows.y + rows.height; ++row)
            std::fill_n(depth_.data() + static_cast<size_t>(row) * width_ + a.x, a.width, 1.0f);
    });
}

void SoftwareRasterizer::ClearGradient(Color top, Color bottom, const RectInt& area, bool depthToo) {
    RectInt a = ClipToScreen(area);
    ForBands(a, static_cast<double>(a.width) * a.height, [&](const RectInt& rows) {
        for (int row = rows.y; row < rows.y + rows.height; ++row) {
            float t = area.height > 1 ? static_cast<float>(row - area.y) / (area.height - 1) : 0.0f;
            Color32 color = Color::Lerp(top, bottom, t).ToBytes();
            size_t at = static_cast<size_t>(row) * width_ + a.x;
            FillRow(pixels_.data() + at, a.width, color);
            if (depthToo) std::fill_n(depth_.data() + at, a.width, 1.0f);
        }
    });
}

void SoftwareRasterizer::DrawTriangles(const ScreenVertex* vertices, size_t count, const Texture* texture,
                                       BlendMode blend, const RectInt& clip, DepthTest depth, const RectInt* area) {
    RectInt c = ClipToScreen(clip);
    if (c.empty() || count < 3) return;
    const RectInt columns = area ? ClipToScreen(*area) : c;
    Span span{};
    span.textured = texture && texture->width() > 0 && texture->height() > 0 &&
                    texture->pixels().size() >= static_cast<size_t>(texture->width()) * texture->height();
    if (span.textured) {
        span.tex.texels = texture->pixels().data();
        span.tex.width = texture->width();
        span.tex.height = texture->height();
        span.tex.repeat = texture->wrapMode == TextureWrapMode::Repeat;
        span.tex.powerOfTwo = (span.tex.width & (span.tex.width - 1)) == 0 && (span.tex.height & (span.tex.height - 1)) == 0;
    }
    Texturing kind = !span.textured                ? Texturing::None
                     : !span.tex.repeat            ? Texturing::Clamp
                     : span.tex.powerOfTwo         ? Texturing::RepeatPowerOfTwo
                                                   : Texturing::Repeat;
    span.fill[0] = PickFill(kind, false, blend, depth);
    span.fill[1] = PickFill(kind, true, blend, depth);
    // What the batch may cover (its triangles' boxes on the clip rectangle), and each triangle's
    // rows, so a band passes over those outside it at once.
    double pixels = 0;
    size_t triangles = count / 3;
    if (threads_ > 1) {
        rowsOf_.resize(triangles);
        auto cx = [&](float x) { return std::clamp(x, static_cast<float>(c.x), static_cast<float>(c.x + c.width)); };
        auto cy = [&](float y) { return std::clamp(y, static_cast<float>(c.y), static_cast<float>(c.y + c.height)); };
        for (size_t t = 0; t < triangles; ++t) {
            const ScreenVertex &a = vertices[3 * t], &b = vertices[3 * t + 1], &d = vertices[3 * t + 2];
            float top = std::min({a.y, b.y, d.y}), bottom = std::max({a.y, b.y, d.y});
            rowsOf_[t] = {top, bottom};
            float w = cx(std::max({a.x, b.x, d.x})) - cx(std::min({a.x, b.x, d.x}));
            float h = cy(bottom) - cy(top);
            if (w > 0 && h > 0) pixels += static_cast<double>(w) * h;
        }
    }
    ForBands(c, pixels, [&](const RectInt& rows) {
        bool whole = rows.height == c.height;
        float first = static_cast<float>(rows.y), last = static_cast<float>(rows.y + rows.height);
        for (size_t t = 0; t < triangles; ++t) {
            // Pixel centres lie half a pixel inside the band, so this passes over no triangle it
            // would draw (and NaN boxes go on to be turned away by DrawTriangle).
            if (!whole && (rowsOf_[t].bottom < first || rowsOf_[t].top > last)) continue;
            DrawTriangle(vertices[3 * t], vertices[3 * t + 1], vertices[3 * t + 2], span, rows, columns);
        }
    });
}

void SoftwareRasterizer::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                      const Span& span, const RectInt& clip, const RectInt& columns) {
    float area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area2) > 1e-12f) || !std::isfinite(area2)) return;  // degenerate, NaN or overflowing
    // Rows first: a band of the screen skips the many triangles outside it before any set-up.
    // Vertices top to bottom; ties by x, so an edge two triangles share is walked the same way by both.
    const ScreenVertex* v[3] = {&a, &b, &c};
    auto above = [](const ScreenVertex* p, const ScreenVertex* q) { return p->y < q->y || (p->y == q->y && p->x < q->x); };
    if (above(v[1], v[0])) std::swap(v[0], v[1]);
    if (above(v[2], v[1])) std::swap(v[1], v[2]);
    if (above(v[1], v[0])) std::swap(v[0], v[1]);
    const ScreenVertex &top = *v[0], &mid = *v[1], &bottom = *v[2];
    int rowFirst, rowLast;
    CentresIn(top.y, bottom.y, clip.y, clip.y + clip.height, rowFirst, rowLast);
    if (rowFirst >= rowLast) return;
    // Attribute planes: f(x, y) = f(a) + dfdx (x - a.x) + dfdy (y - a.y).
    float inv = 1.0f / area2;
    float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    auto dx = [&](float fa, float fb, float fc) { return ((fb - fa) * e2y - (fc - fa) * e1y) * inv; };
    auto dy = [&](float fa, float fb, float fc) { return ((fc - fa) * e1x - (fb - fa) * e2x) * inv; };
    // Texture coordinates are linear across the screen only when the triangle's depth is even;
    // otherwise u/w, v/w and 1/w are, and each short run of pixels is fitted from them.
    bool perspective = span.textured && (a.w != b.w || b.w != c.w) && a.w > 0 && b.w > 0 && c.w > 0;
    float tw = span.textured ? static_cast<float>(span.tex.width) : 0.0f;
    float th = span.textured ? static_cast<float>(span.tex.height) : 0.0f;
    float qa = perspective ? 1.0f / a.w : 1.0f, qb = perspective ? 1.0f / b.w : 1.0f, qc = perspective ? 1.0f / c.w : 1.0f;
    enum { R, G, B, A, U, V, Z, Q, kAttributes };
    const float attrA[kAttributes] = {static_cast<float>(a.color.r), static_cast<float>(a.color.g),
                                      static_cast<float>(a.color.b), static_cast<float>(a.color.a),
                                      a.u * tw * qa, a.v * th * qa, a.z, qa};
    const float attrB[kAttributes] = {static_cast<float>(b.color.r), static_cast<float>(b.color.g),
                                      static_cast<float>(b.color.b), static_cast<float>(b.color.a),
                                      b.u * tw * qb, b.v * th * qb, b.z, qb};
    const float attrC[kAttributes] = {static_cast<float>(c.color.r), static_cast<float>(c.color.g),
                                      static_cast<float>(c.color.b), static_cast<float>(c.color.a),
                                      c.u * tw * qc, c.v * th * qc, c.z, qc};
    float gx[kAttributes], gy[kAttributes];
    for (int k = 0; k < kAttributes; ++k) {
        gx[k] = dx(attrA[k], attrB[k], attrC[k]);
        gy[k] = dy(attrA[k], attrB[k], attrC[k]);
    }
    auto plane = [&](int k, float x, float y) { return attrA[k] + gx[k] * x + gy[k] * y; };

    float slopeLong = (bottom.x - top.x) / (bottom.y - top.y);
    float slopeTop = mid.y > top.y ? (mid.x - top.x) / (mid.y - top.y) : 0.0f;
    float slopeBottom = bottom.y > mid.y ? (bottom.x - mid.x) / (bottom.y - mid.y) : 0.0f;

    bool flat = a.color == b.color && b.color == c.color;
    bool white = flat && a.color == Color32{255, 255, 255, 255};
    SpanFill fill = span.fill[white ? 0 : 1];
    SpanStart s{};
    if (flat) {
        s.r = a.color.r << 16;
        s.g = a.color.g << 16;
        s.b = a.color.b << 16;
        s.a = a.color.a << 16;
    }
    // Texel coordinates at a pixel centre (x, y measured from vertex a).
    auto texel = [&](float x, float y, double& u, double& vv) {
        u = plane(U, x, y);
        vv = plane(V, x, y);
        if (perspective) {
            double q = plane(Q, x, y);
            u /= q;
            vv /= q;
        }
    };
    auto fixed = [](double value) { return static_cast<int64_t>(std::clamp(value * 65536.0, -1e12, 1e12)); };
    // Pixels [first, first + n) of a row, all attributes set up from their planes; those inside
    // the clip are set.
    const int clipLeft = clip.x, clipRight = clip.x + clip.width;
    auto run = [&](int row, int first, int n, float y) {
        const int from = std::max(first, clipLeft), to = std::min(first + n, clipRight);
        if (to <= from) return;
        float x0 = first + 0.5f - a.x, x1 = first + n - 0.5f - a.x;
        if (!flat) {
            // Colours from the clamped ends of the run: a straight line between two in-range
            // values stays in range, so no pixel needs its own clamp.
            int steps = std::max(1, n - 1);
            int ends[2][4];
            for (int k = 0; k < 4; ++k) {
                ends[0][k] = ToFixed(plane(k, x0, y) + 0.5f);
                ends[1][k] = ToFixed(plane(k, x1, y) + 0.5f);
            }
            s.r = ends[0][0];
            s.g = ends[0][1];
            s.b = ends[0][2];
            s.a = ends[0][3];
            s.dr = (ends[1][0] - ends[0][0]) / steps;
            s.dg = (ends[1][1] - ends[0][1]) / steps;
            s.db = (ends[1][2] - ends[0][2]) / steps;
            s.da = (ends[1][3] - ends[0][3]) / steps;
        }
        if (span.textured) {
            double u0, v0;
            texel(x0, y, u0, v0);
            double du = gx[U], dv = gx[V];
            if (perspective) {
                double u1, v1;
                texel(x1, y, u1, v1);
                du = n > 1 ? (u1 - u0) / (n - 1) : 0.0;
                dv = n > 1 ? (v1 - v0) / (n - 1) : 0.0;
            }
            if (span.tex.repeat) {
                // The image repeats, so a start near it samples the same and keeps the numbers small.
                double shiftU = std::floor(u0 / span.tex.width) * span.tex.width;
                double shiftV = std::floor(v0 / span.tex.height) * span.tex.height;
                u0 -= shiftU;
                v0 -= shiftV;
            }
            s.u = fixed(u0);
            s.v = fixed(v0);
            s.du = fixed(du);
            s.dv = fixed(dv);
        }
        s.z = plane(Z, x0, y);
        s.dz = gx[Z];
        // The part inside the clip, its start stepped to as the fill would step to it: integer
        // steps at once, the depth add by add (float sums depend on their order).
        if (const int skip = from - first; skip > 0) {
            s.r = static_cast<int>(s.r + int64_t{skip} * s.dr);
            s.g = static_cast<int>(s.g + int64_t{skip} * s.dg);
            s.b = static_cast<int>(s.b + int64_t{skip} * s.db);
            s.a = static_cast<int>(s.a + int64_t{skip} * s.da);
            s.u += skip * s.du;
            s.v += skip * s.dv;
            for (int k = 0; k < skip; ++k) s.z += s.dz;
        }
        size_t at = static_cast<size_t>(row) * width_ + from;
        fill(pixels_.data() + at, depth_.data() + at, to - from, s, span.tex);
    };
    constexpr int kPerspectiveRun = 16;
    for (int row = rowFirst; row < rowLast; ++row) {
        float yc = row + 0.5f;
        float xLong = top.x + (yc - top.y) * slopeLong;
        float xShort = yc < mid.y ? top.x + (yc - top.y) * slopeTop : mid.x + (yc - mid.y) * slopeBottom;
        int first, last;
        CentresIn(std::min(xLong, xShort), std::max(xLong, xShort), columns.x, columns.x + columns.width, first, last);
        if (std::min(last, clipRight) <= std::max(first, clipLeft)) continue;
        float y = yc - a.y;
        if (!perspective) {
            run(row, first, last - first, y);
            continue;
        }
        for (int at = first; at < last; at += kPerspectiveRun) run(row, at, std::min(kPerspectiveRun, last - at), y);
    }
}

}  // namespace engine
