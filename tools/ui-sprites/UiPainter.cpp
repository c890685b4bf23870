/*
 * Rasterises shapes given as distance functions into a float image and exports it as a texture.
 * Each shape builder returns a closure holding copies of its inputs, and the combinators wrap such
 * closures, so one pixel's query runs down the whole nest. Fill and Stroke turn distance into
 * coverage, then Paint blends it into the shared premultiplied buffer, so later calls cover
 * earlier ones. ToTexture reads that buffer without changing it.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>

namespace ui_sprites {
namespace {

constexpr float kPi = 3.14159265f;

float Length(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Smooth 2D value noise in [-1, 1].
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic makes negative cells and overflow wrap predictably, so a given cell and
    // seed give one fixed value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 32767.5f - 1.0f;
}
float Noise(float x, float y, int seed) {
    // Floor, not truncation, keeps cells continuous across zero: x = -0.3 falls in cell -1 with fx
    // = 0.7.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // The easing has zero slope at both ends of a cell, so no crease shows where cells meet.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

Rgba Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

Sdf Circle(P c, float r) {
    return [=](P p) { return Length({p.x - c.x, p.y - c.y}) - r; };
}

Sdf RoundBox(P c, float halfW, float halfH, float radius) {
    return [=](P p) {
        // Measured from the centre of the corner circle. With halfW 20, halfH 10 and radius 5, the
        // point (23, 0) from the centre gives qx = 8, qy = -5 and a distance of 8 - 5 = 3.
        float qx = std::fabs(p.x - c.x) - halfW + radius, qy = std::fabs(p.y - c.y) - halfH + radius;
        return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf Segment(P a, P b, float halfWidth) {
    return [=](P p) {
        P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
        // Clamping to the end points gives round caps; the floor on the divisor lets a == b become
        // a plain circle.
        float h = Clamp01((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-6f));
        return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - halfWidth;
    };
}

Sdf Polygon(std::vector<P> v) {
    return [v](P p) {
        // Needs at least one point, and neighbouring points must differ because the squared edge
        // length is a divisor below.
        float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            P e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
            float h = Clamp01((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y));
            P b{w.x - e.x * h, w.y - e.y * h};
            d = std::min(d, b.x * b.x + b.y * b.y);
            // Each edge crossed by a horizontal ray flips the sign, so either winding works. The
            // half-open height test counts a shared vertex once.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Arc(P c, float r, float halfWidth, float a0, float a1) {
    P e0{c.x + r * std::cos(a0 * kPi / 180), c.y + r * std::sin(a0 * kPi / 180)};
    P e1{c.x + r * std::cos(a1 * kPi / 180), c.y + r * std::sin(a1 * kPi / 180)};
    return [=](P p) {
        float ang = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
        // Angles are taken relative to a0, modulo 360, so arcs may cross zero: from -45 to 45, a
        // point at -30 gives 15, within the sweep of 90.
        float rel = std::fmod(ang - a0 + 720.0f, 360.0f);
        if (rel <= std::fmod(a1 - a0 + 720.0f, 360.0f))
            return std::fabs(Length({p.x - c.x, p.y - c.y}) - r) - halfWidth;
        // Beyond the sweep the nearer end point decides, which rounds the tips.
        return std::min(Length({p.x - e0.x, p.y - e0.y}), Length({p.x - e1.x, p.y - e1.y})) - halfWidth;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so only the part of a outside b stays negative.
    return [=](P p) { return std::max(a(p), -b(p)); };
}
Sdf Offset(Sdf s, float by) {
    return [=](P p) { return s(p) - by; };
}
Sdf Move(Sdf s, P by) {
    return [=](P p) { return s({p.x - by.x, p.y - by.y}); };
}
Sdf Wobble(Sdf s, float amount, int seed) {
    // Noise cells are 20 units wide, so the edge drifts slowly instead of looking jagged.
    return [=](P p) { return s(p) + amount * Noise(p.x * 0.05f, p.y * 0.05f, seed); };
}

Painter::Painter(float width, float height, float scale)
    : width_(width),
      height_(height),
      scale_(scale),
      w_(static_cast<int>(std::lround(width * scale))),
      h_(static_cast<int>(std::lround(height * scale))),
      px_(static_cast<size_t>(w_) * h_, Rgba{0, 0, 0, 0}) {}

void Painter::Paint(const std::function<float(float)>& coverage, const Sdf& shape, Rgba color) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Samples pixel centres and flips y. At scale 2 on a 100-unit square, the first pixel
            // is (-49.75, 49.75).
            P p{(x + 0.5f) / scale_ - width_ * 0.5f, height_ * 0.5f - (y + 0.5f) / scale_};
            float a = coverage(shape(p)) * color.a;
            if (a <= 0) continue;
            Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
            // The incoming colour is straight, so it is multiplied by its coverage here to match
            // the premultiplied buffer.
            d.r = color.r * a + d.r * (1 - a);
            d.g = color.g * a + d.g * (1 - a);
            d.b = color.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
}

void Painter::Fill(const Sdf& shape, Rgba color) {
    float px = 1.0f / scale_;
    // The ramp is one pixel wide and centred on the edge: at scale 2, distances -0.25, 0 and 0.25
    // give 1, 0.5 and 0.
    Paint([px](float d) { return Clamp01(0.5f - d / px); }, shape, color);
}

void Painter::Stroke(const Sdf& shape, float width, Rgba color) {
    float px = 1.0f / scale_, half = width * 0.5f;
    Paint([px, half](float d) { return Clamp01(0.5f - (std::fabs(d) - half) / px); }, shape, color);
}

void Painter::FillInked(const Sdf& shape, Rgba color, Rgba ink, float inkWidth) {
    // Ink goes first and the smaller fill covers its middle. A width of 5 grows the ink by 2.5 and
    // shrinks the fill by 2.5, leaving the line centred on the edge.
    Fill(Offset(shape, inkWidth * 0.5f), ink);
    Fill(Offset(shape, -inkWidth * 0.5f), color);
}

std::shared_ptr<engine::Texture2D> Painter::ToTexture() const {
    auto texture = std::make_shared<engine::Texture2D>(w_, h_, engine::Color32{0, 0, 0, 0});
    auto& out = texture->mutablePixels();
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        // Empty pixels have zero alpha, so they skip the division and stay black and transparent.
        float inv = c.a > 0 ? 1.0f / c.a : 0.0f;  // stored straight (not premultiplied)
        out[i] = {to8(c.r * inv), to8(c.g * inv), to8(c.b * inv), to8(c.a)};
    }
    texture->Apply();
    return texture;
}

}  // namespace ui_sprites
