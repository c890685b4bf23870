#include "game/stage/BackgroundTextures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace App::Core {
namespace {

using kLocation = Define::kLocation;

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------------
// Colours and the float image every style paints into

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb operator*(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float Fract(float v) {
    return v - std::floor(v);
}

// Pixels in world units, y up from the bottom row; `unit` pixels make one world unit.
struct Canvas {
    Canvas(int width, int height)
        : w(width),
          h(height),
          unit(width / BackgroundTextures::kQuadWidth),
          px(size_t(width) * height) {}
    float X(int x) const { return (x + 0.5f) / unit; }
    float Y(int y) const { return (y + 0.5f) / unit; }
    float pixel() const { return 1.0f / unit; }
    float widthUnits() const { return w / unit; }
    float heightUnits() const { return h / unit; }
    Rgb& at(int x, int y) { return px[size_t(h - 1 - y) * w + x]; }
    // Paints colour `c` over the pixel with coverage `alpha`.
    void Blend(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        Rgb& p = at(x, y);
        p = Mix(p, c, Clamp01(alpha));
    }
    template <class F>
    void Fill(F&& f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = f(X(x), Y(y), x, y);
    }
    int w, h;
    float unit;
    std::vector<Rgb> px;
};

// ---------------------------------------------------------------------------------------------
// Deterministic noise

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
float Hash01(int x, int y, uint32_t seed) {
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// Smoothly interpolated lattice noise in [0, 1].
float ValueNoise(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(xi, yi, seed), b = Hash01(xi + 1, yi, seed);
    float c = Hash01(xi, yi + 1, seed), d = Hash01(xi + 1, yi + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of value noise, each twice as fine and half as strong; in [0, 1].
float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// A small generator for placing things (knots, fibres).
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Range(float a, float b) { return a + (b - a) * ((Next() >> 8) * (1.0f / 16777216.0f)); }

private:
    uint32_t state_;
};

// Coverage of a filled ellipse for a point `p` relative to its centre, rotated by `angle`,
// with an edge `soft` units wide.
float Ellipse(float px, float py, float cx, float cy, float rx, float ry, float angle, float soft) {
    float c = std::cos(angle), s = std::sin(angle);
    float dx = px - cx, dy = py - cy;
    float qx = dx * c + dy * s, qy = -dx * s + dy * c;
    float d = (std::sqrt((qx / rx) * (qx / rx) + (qy / ry) * (qy / ry)) - 1.0f) * std::min(rx, ry);
    return Clamp01(0.5f - d / soft);
}

// Coverage of a line `width` units wide at signed distance `d` from its middle.
float Band(float d, float width, float soft) {
    return Clamp01((width * 0.5f - std::fabs(d)) / soft + 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Wood: vertical planks of staggered boards; rings from a log axis behind the cut, bent by
// knots, with fine fibre streaks along the board.

struct Knot {
    float x, y, radius;
};

void PaintWood(Canvas& canvas, uint32_t seed) {
    const float plankWidth = 1.25f, boardLength = 6.5f, ringsPerUnit = 7.0f;
    const Rgb light = Hex(0xCC9A62), dark = Hex(0x8A5A30), seam = Hex(0x4A2E18);
    int planks = static_cast<int>(std::ceil(canvas.widthUnits() / plankWidth));
    int boardsPerPlank = static_cast<int>(std::ceil(canvas.heightUnits() / boardLength)) + 1;
    // Each board's knots, indexed by plank and board.
    std::vector<std::vector<Knot>> knots(size_t(planks) * boardsPerPlank);
    for (int p = 0; p < planks; ++p)
        for (int b = 0; b < boardsPerPlank; ++b) {
            Rng rng(Hash(p, b, seed + 11));
            int count = static_cast<int>(rng.Range(0, 2.6f));
            for (int k = 0; k < count; ++k)
                knots[size_t(p) * boardsPerPlank + b].push_back(
                    {rng.Range(0.3f, plankWidth - 0.3f), rng.Range(0.8f, boardLength - 0.8f),
                     rng.Range(0.07f, 0.15f)});
        }
    canvas.Fill([&](float X, float Y, int, int) {
        int p = std::clamp(static_cast<int>(X / plankWidth), 0, planks - 1);
        float lx = X - p * plankWidth;
        // Boards of neighbouring planks end at different heights.
        float along = Y + Hash01(p, 0, seed + 3) * boardLength;
        int b = std::clamp(static_cast<int>(along / boardLength), 0, boardsPerPlank - 1);
        float ly = along - b * boardLength;
        uint32_t board = Hash(p, b, seed);
        float tone = 0.9f + 0.18f * Hash01(p, b, seed + 5);
        // Distance from the log's axis: the cut runs at a slant through the rings, so the
        // rings open into arches along the board.
        float axisX = plankWidth * (0.15f + 0.7f * Hash01(p, b, seed + 7));
        float depth = 0.25f + 0.6f * Hash01(p, b, seed + 9);
        float slant = (Hash01(p, b, seed + 13) - 0.5f) * 0.25f;
        float warp = (Fbm(lx * 0.9f, ly * 0.22f, 4, board) - 0.5f) * 0.45f;
        float dx = lx - axisX + warp;
        float dz = depth + slant * ly;
        float r = std::sqrt(dx * dx + dz * dz);
        float knotCore = 0, knotRing = 0;
        for (const Knot& k : knots[size_t(p) * boardsPerPlank + b]) {
            float kx = lx - k.x, ky = (ly - k.y) * 0.75f;
            float d2 = kx * kx + ky * ky;
            // The grain flows round the knot.
            r += k.radius * 2.2f * std::exp(-d2 / (k.radius * k.radius * 6.0f));
            float d = std::sqrt(d2);
            float core = 1.0f - SmoothStep(k.radius * 0.8f, k.radius * 1.05f, d);
            if (core > knotCore) {
                knotCore = core;
                knotRing = 0.5f + 0.5f * std::cos(d / k.radius * kPi * 3.0f);
            }
        }
        float ring =
            Fract(r * ringsPerUnit + (Fbm(lx * 3.0f, ly * 0.5f, 2, board + 1) - 0.5f) * 0.3f);
        float lateWood = SmoothStep(0.5f, 0.8f, ring) * (1.0f - SmoothStep(0.88f, 1.0f, ring));
        float fibre = ValueNoise(lx * 38.0f, ly * 1.2f, board + 2);
        float mottle = Fbm(lx * 0.6f, ly * 0.3f, 3, board + 3);
        Rgb c =
            Mix(light, dark, Clamp01(0.55f * lateWood + 0.22f * fibre + 0.25f * mottle - 0.05f)) *
            tone;
        c = Mix(c, Mix(dark, seam, knotRing) * 0.95f, knotCore * 0.9f);
        // Gaps between planks and between boards, with a soft bevel beside them.
        float edge = std::min({lx, plankWidth - lx, ly, boardLength - ly});
        float gap = 1.0f - SmoothStep(0.012f, 0.03f, edge);
        float bevel = 1.0f - SmoothStep(0.03f, 0.09f, edge);
        c = c * (1.0f - 0.12f * bevel);
        return Mix(c, seam, gap);
    });
}

// ---------------------------------------------------------------------------------------------
// Paper: cream sheet with a cloudy texture, scattered fibres, faint blue rules and a red margin.

void PaintPaper(Canvas& canvas, uint32_t seed) {
    const Rgb sheet = Hex(0xF7F3E8), rule = Hex(0x8FB2DE), margin = Hex(0xE07A80);
    const float ruleSpacing = 0.62f, marginX = 2.9f;
    canvas.Fill([&](float X, float Y, int x, int y) {
        float cloud = Fbm(X * 1.4f, Y * 1.4f, 5, seed);
        float grain = Hash01(x, y, seed + 1) - 0.5f;
        return sheet * (0.955f + 0.06f * cloud + 0.018f * grain);
    });
    // Fibres: short, slightly bent strands a little darker or lighter than the sheet.
    Rng rng(seed + 2);
    int fibres = static_cast<int>(canvas.widthUnits() * canvas.heightUnits() * 22.0f);
    float step = canvas.pixel() * 0.7f;
    for (int i = 0; i < fibres; ++i) {
        float x = rng.Range(0, canvas.widthUnits()), y = rng.Range(0, canvas.heightUnits());
        float angle = rng.Range(0, 2 * kPi), bend = rng.Range(-6.0f, 6.0f);
        float length = rng.Range(0.06f, 0.32f);
        float shade =
            rng.Range(0.0f, 1.0f) < 0.7f ? rng.Range(0.88f, 0.95f) : rng.Range(1.02f, 1.04f);
        float alpha = rng.Range(0.15f, 0.4f);
        for (float s = 0; s < length; s += step) {
            int px = static_cast<int>(x * canvas.unit), py = static_cast<int>(y * canvas.unit);
            if (px >= 0 && py >= 0 && px < canvas.w && py < canvas.h)
                canvas.Blend(px, py, canvas.at(px, py) * shade, alpha);
            angle += bend * step;
            x += std::cos(angle) * step;
            y += std::sin(angle) * step;
        }
    }
    // Printed rules, the ink a little uneven along each line.
    float soft = canvas.pixel();
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x) {
            float X = canvas.X(x), Y = canvas.Y(y);
            float ink = 0.75f + 0.25f * ValueNoise(X * 6.0f, Y, seed + 4);
            float d = (Fract(Y / ruleSpacing + 0.5f) - 0.5f) * ruleSpacing;
            canvas.Blend(x, y, rule, Band(d, soft * 1.4f, soft) * 0.6f * ink);
            canvas.Blend(x, y, margin, Band(X - marginX, soft * 1.6f, soft) * 0.65f * ink);
        }
}

// ---------------------------------------------------------------------------------------------
// Wallpaper: sage stripes; every other stripe carries a cream damask ornament in a half-drop
// repeat, the ones between carry a pair of pinstripes.

// Coverage of the ornament at (u, v) in [-1, 1] across its cell; mirrored left to right.
float Damask(float u, float v, float soft) {
    float au = std::fabs(u);
    float shape = 0;
    auto add = [&](float c) { shape = std::max(shape, c); };
    // Outline: a pointed lozenge drawn as a thin ring.
    float lozenge = au / 0.78f + std::pow(std::fabs(v) / 0.92f, 1.4f);
    add(Band((lozenge - 1.0f) * 0.4f, 0.035f, soft));
    // Fleur: top petal, two curling side petals, a bud and a stem.
    add(Ellipse(au, v, 0.0f, 0.30f, 0.12f, 0.30f, 0.0f, soft));
    add(Ellipse(au, v, 0.25f, 0.12f, 0.08f, 0.27f, -0.65f, soft));
    add(Ellipse(au, v, 0.40f, 0.30f, 0.05f, 0.10f, 0.4f, soft));
    add(Ellipse(au, v, 0.0f, -0.12f, 0.22f, 0.11f, 0.0f, soft));
    add(Ellipse(au, v, 0.0f, -0.40f, 0.05f, 0.20f, 0.0f, soft));
    add(Ellipse(au, v, 0.16f, -0.52f, 0.11f, 0.05f, 0.5f, soft));
    // Dots at the lozenge's tips and sides.
    add(Ellipse(au, v, 0.0f, 0.93f, 0.06f, 0.05f, 0.0f, soft));
    add(Ellipse(au, v, 0.0f, -0.93f, 0.06f, 0.05f, 0.0f, soft));
    add(Ellipse(au, v, 0.66f, 0.0f, 0.05f, 0.05f, 0.0f, soft));
    // A hollow in the bud keeps the fleur from reading as a blob.
    shape *= 1.0f - Ellipse(au, v, 0.0f, -0.12f, 0.10f, 0.045f, 0.0f, soft);
    return shape;
}

void PaintWallPaper(Canvas& canvas, uint32_t seed) {
    const Rgb ground = Hex(0x8FAE98), groundAlt = Hex(0x86A48F), ornament = Hex(0xEFE8D2),
              edge = Hex(0xC9B27A);
    const float stripe = 1.4f, cell = 1.9f;
    canvas.Fill([&](float X, float Y, int x, int y) {
        int k = static_cast<int>(std::floor(X / stripe));
        float lx = X - (k + 0.5f) * stripe;
        bool ornamented = (k & 1) == 0;
        Rgb c = ornamented ? ground : groundAlt;
        // Paper and print texture.
        c = c * (0.97f + 0.04f * Fbm(X * 2.0f, Y * 2.0f, 3, seed) +
                 0.015f * (Hash01(x, y, seed + 1) - 0.5f));
        float soft = canvas.pixel();
        if (ornamented) {
            // Alternate ornamented stripes are dropped by half a cell.
            float drop = (k & 2) ? cell * 0.5f : 0.0f;
            float ly = Fract((Y + drop) / cell) * cell - cell * 0.5f;
            float u = lx / (stripe * 0.5f) / 0.9f, v = ly / (cell * 0.5f) / 0.92f;
            c = Mix(c, ornament, 0.88f * Damask(u, v, soft / (stripe * 0.45f)));
        } else {
            c = Mix(c, ornament, 0.7f * Band(std::fabs(lx) - 0.42f, soft * 1.5f, soft));
        }
        // A thin gilt line where the stripes meet.
        float border = stripe * 0.5f - std::fabs(lx);
        return Mix(c, edge, 0.8f * Band(border, soft * 1.6f, soft));
    });
}

// ---------------------------------------------------------------------------------------------
// Plaid: a mirrored tartan sett woven in a 2/2 twill, warp and weft the same sett.

struct Thread {
    Rgb color;
    int count;
};

void PaintPlaid(Canvas& canvas, uint32_t seed) {
    const Rgb red = Hex(0xC8473F), navy = Hex(0x3E4C78), green = Hex(0x4F7F5E),
              cream = Hex(0xF2E9D2), yellow = Hex(0xF0CE62);
    const Thread half[] = {{red, 16},  {navy, 2},  {red, 2}, {navy, 2}, {red, 2},   {green, 8},
                           {cream, 1}, {green, 8}, {red, 2}, {navy, 6}, {yellow, 1}};
    // The sett runs forward then back (a symmetric sett), so it never shows a seam.
    std::vector<Rgb> sett;
    for (const Thread& t : half)
        for (int i = 0; i < t.count; ++i) sett.push_back(t.color);
    for (auto it = std::rbegin(half); it != std::rend(half); ++it)
        for (int i = 0; i < it->count; ++i) sett.push_back(it->color);
    const int threads = static_cast<int>(sett.size());
    // Two pixels a thread at the shipped size, whatever the resolution.
    const float threadWidth = 2.0f * BackgroundTextures::kQuadWidth / BackgroundTextures::kWidth;
    canvas.Fill([&](float X, float Y, int x, int y) {
        int tx = static_cast<int>(std::floor(X / threadWidth)),
            ty = static_cast<int>(std::floor(Y / threadWidth));
        Rgb warp = sett[size_t(((tx % threads) + threads) % threads)];
        Rgb weft = sett[size_t(((ty % threads) + threads) % threads)];
        // Each thread is dyed a little unevenly.
        warp = warp * (0.94f + 0.1f * Hash01(tx, 0, seed));
        weft = weft * (0.94f + 0.1f * Hash01(0, ty, seed + 1));
        bool warpOnTop = ((tx + ty) & 3) < 2;
        Rgb top = warpOnTop ? warp : weft, under = warpOnTop ? weft : warp;
        Rgb c = Mix(top, under, 0.22f);
        // The raised float of each thread catches a little light on one side.
        float fx = Fract(X / threadWidth), fy = Fract(Y / threadWidth);
        float shade = warpOnTop ? 0.95f + 0.08f * fx : 0.95f + 0.08f * fy;
        float fuzz = 0.97f + 0.06f * Hash01(x, y, seed + 2);
        return c * (shade * fuzz);
    });
}

// ---------------------------------------------------------------------------------------------
// Cork: pressed granules of varied brown, with darker rims, a finer layer between the large
// granules and dark pores.

struct Cell {
    float f1, f2;
    int id;
};

// Distances to the nearest and second nearest jittered point of a grid of `size` units.
Cell Voronoi(float X, float Y, float size, uint32_t seed) {
    float gx = X / size, gy = Y / size;
    int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    Cell out{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int x = cx + i, y = cy + j;
            float px = x + Hash01(x, y, seed), py = y + Hash01(x, y, seed + 1);
            float d = std::hypot(gx - px, gy - py) * size;
            if (d < out.f1) {
                out.f2 = out.f1;
                out.f1 = d;
                out.id = static_cast<int>(Hash(x, y, seed + 2) & 0x7FFFFFFF);
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}

Rgb CorkGranule(int id, uint32_t seed) {
    const Rgb tan = Hex(0xC99A66), brown = Hex(0xA8743F), darkBrown = Hex(0x7A4F2A),
              pale = Hex(0xDDB788);
    float pick = Hash01(id, 1, seed), tone = Hash01(id, 2, seed);
    if (pick < 0.12f) return Mix(darkBrown, brown, tone * 0.5f);
    if (pick < 0.2f) return Mix(pale, tan, tone * 0.5f);
    return Mix(tan, brown, tone);
}

void PaintCork(Canvas& canvas, uint32_t seed) {
    const Rgb pore = Hex(0x4E321C);
    canvas.Fill([&](float X, float Y, int x, int y) {
        // Each layer on its own turned grid, so no straight rows line up across the board.
        auto turned = [&](float angle, float& u, float& v) {
            float c = std::cos(angle), s = std::sin(angle);
            u = X * c - Y * s;
            v = X * s + Y * c;
        };
        float u, v;
        turned(0.35f, u, v);
        Cell big = Voronoi(u, v, 0.12f, seed);
        turned(1.1f, u, v);
        Cell fine = Voronoi(u, v, 0.05f, seed + 10);
        Rgb c = Mix(CorkGranule(big.id, seed), CorkGranule(fine.id, seed + 20), 0.35f);
        // Granules are lighter in the middle and dark where they press together.
        c = c * (1.04f - 0.5f * std::min(big.f1, 0.12f));
        float rim = 1.0f - SmoothStep(0.004f, 0.016f, big.f2 - big.f1);
        c = c * (1.0f - 0.22f * rim);
        c = c * (0.93f + 0.12f * Fbm(X * 0.8f, Y * 0.8f, 3, seed + 30));
        // Pores: small dark pits scattered over the board.
        turned(-0.6f, u, v);
        Cell pit = Voronoi(u, v, 0.06f, seed + 40);
        if (Hash01(pit.id, 3, seed) < 0.18f) {
            float radius = 0.006f + 0.01f * Hash01(pit.id, 4, seed);
            c = Mix(c, pore, 0.85f * (1.0f - SmoothStep(radius * 0.6f, radius, pit.f1)));
        }
        return c * (0.985f + 0.03f * Hash01(x, y, seed + 50));
    });
}

// ---------------------------------------------------------------------------------------------
// Dots: white polka dots in a staggered grid on pink cotton, each with a faint shadow.

void PaintDots(Canvas& canvas, uint32_t seed) {
    const Rgb ground = Hex(0xF4B6BE), dot = Hex(0xFFFBF6);
    const float spacing = 0.95f, radius = 0.2f;
    canvas.Fill([&](float X, float Y, int x, int y) {
        // The nearest centre of the two interleaved square grids.
        auto nearest = [&](float ox, float oy) {
            float gx = X - ox, gy = Y - oy;
            float dx = gx - std::round(gx / spacing) * spacing,
                  dy = gy - std::round(gy / spacing) * spacing;
            return std::hypot(dx, dy);
        };
        float soft = canvas.pixel();
        float d = std::min(nearest(0, 0), nearest(spacing * 0.5f, spacing * 0.5f));
        float shadowD = std::min(nearest(0.025f, -0.03f),
                                 nearest(spacing * 0.5f + 0.025f, spacing * 0.5f - 0.03f));
        float weave = 0.985f + 0.02f * ValueNoise(X * 40.0f, Y * 40.0f, seed) +
                      0.01f * (Hash01(x, y, seed + 1) - 0.5f);
        Rgb c = ground * weave;
        c = c * (1.0f - 0.12f * (1.0f - SmoothStep(radius - 0.01f, radius + 0.04f, shadowD)));
        return Mix(c, dot * weave, Clamp01((radius - d) / soft + 0.5f));
    });
}

}  // namespace

std::string BackgroundTextures::Name(Define::kLocation style) {
    using Names = engine::EnumNames<kLocation>;
    int index = static_cast<int>(style) - Names::first;
    if (index < 0 || index >= static_cast<int>(std::size(Names::names))) return {};
    return Names::names[index];
}

std::shared_ptr<engine::Texture2D> BackgroundTextures::Create(Define::kLocation style, int width,
                                                              int height, uint32_t seed) {
    if (width < 1 || height < 1) {
        engine::Log::Error("BackgroundTextures.Create: size " + std::to_string(width) + "x" +
                           std::to_string(height) + " has no pixels; no texture made");
        return nullptr;
    }
    Canvas canvas(width, height);
    uint32_t styleSeed = seed * 7919u + static_cast<uint32_t>(style) * 104729u;
    switch (style) {
        case kLocation::Wood:
            PaintWood(canvas, styleSeed);
            break;
        case kLocation::Paper:
            PaintPaper(canvas, styleSeed);
            break;
        case kLocation::WallPaper:
            PaintWallPaper(canvas, styleSeed);
            break;
        case kLocation::Plaid:
            PaintPlaid(canvas, styleSeed);
            break;
        case kLocation::Cork:
            PaintCork(canvas, styleSeed);
            break;
        case kLocation::Dot:
            PaintDots(canvas, styleSeed);
            break;
        default:
            engine::Log::Error("BackgroundTextures.Create: location " +
                               std::to_string(static_cast<int>(style)) +
                               " is not a background style; no texture made");
            return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    auto& out = texture->mutablePixels();
    for (size_t i = 0; i < out.size(); ++i) {
        const Rgb& c = canvas.px[i];
        out[i] = {static_cast<uint8_t>(Clamp01(c.r) * 255.0f + 0.5f),
                  static_cast<uint8_t>(Clamp01(c.g) * 255.0f + 0.5f),
                  static_cast<uint8_t>(Clamp01(c.b) * 255.0f + 0.5f), 255};
    }
    texture->Apply();
    return texture;
}

}  // namespace App::Core
