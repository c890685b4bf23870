#pragma once
// The outline ring around drawn glyphs: each pixel takes the most glyph coverage found within a
// disc of the outline's width around it (the coverage dilated by the disc).
#include <vector>

namespace App::Vorro {

struct GlyphOutline {
    // `coverage` holds width x height values (0 .. 1), row by row. The result is the image
    // grown by `radius` pixels on every side, (width + 2 radius) x (height + 2 radius), with
    // glyph pixel (x, y) at (x + radius, y + radius); outside the glyphs counts as uncovered.
    static std::vector<float> Dilate(const std::vector<float>& coverage, int width, int height, int radius);
};

}  // namespace App::Vorro
