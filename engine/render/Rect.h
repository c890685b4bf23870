#pragma once
// An axis-aligned rectangle by its minimum corner and size (screen pixels or canvas units,
// y up unless a caller says otherwise).
#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 position() const { return {x, y}; }

    // Half-open on the maximum edges, so neighbouring rectangles never both contain a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const { return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y; }
    constexpr bool operator==(const Rect&) const = default;

    // Scene files write a rectangle as {"x": 0, "y": 0, "width": 1, "height": 1}.
    template <class R> void Reflect(R& r) {
        r("x", x);
        r("y", y);
        r("width", width);
        r("height", height);
    }
};

// Whole pixels: viewports, scissor rectangles, pixel regions of an image (y down from the top
// row when it addresses image memory).
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
