#pragma once
// A small painter for hand-drawn looking UI art: shapes are signed distance fields, filled or
// outlined with anti-aliased edges, and every outline wobbles a little like a pen line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace ui_sprites {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(uint32_t rgb, float a = 1.0f);

struct P {
    float x, y;
};

// Distance to a shape in canvas units (negative inside); y up, origin at the image centre.
using Sdf = std::function<float(P)>;

Sdf Circle(P c, float r);
Sdf RoundBox(P c, float halfW, float halfH, float radius);
Sdf Segment(P a, P b, float halfWidth);
Sdf Polygon(std::vector<P> points);
// An arc of a ring: centre, radius, half thickness, from `a0` to `a1` degrees (counter-clockwise).
Sdf Arc(P c, float r, float halfWidth, float a0, float a1);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Offset(Sdf s, float by);
Sdf Move(Sdf s, P by);
// Adds a low, smooth wobble of `amount` units, so straight edges look drawn by hand.
Sdf Wobble(Sdf s, float amount, int seed);

class Painter {
public:
    // `width` x `height` canvas units drawn at `scale` pixels per unit.
    Painter(float width, float height, float scale);

    void Fill(const Sdf& shape, Rgba color);
    // A line of `width` units along the shape's edge.
    void Stroke(const Sdf& shape, float width, Rgba color);
    // Fill with an ink outline, the house style.
    void FillInked(const Sdf& shape, Rgba color, Rgba ink, float inkWidth);

    float halfW() const { return width_ * 0.5f; }
    float halfH() const { return height_ * 0.5f; }
    std::shared_ptr<engine::Texture2D> ToTexture() const;

private:
    void Paint(const std::function<float(float)>& coverage, const Sdf& shape, Rgba color);

    float width_, height_, scale_;
    int w_, h_;
    std::vector<Rgba> px_;  // premultiplied, top row first
};

}  // namespace ui_sprites
