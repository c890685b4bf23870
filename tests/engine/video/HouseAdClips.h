#pragma once
// The shipped house-ad clips as the tests see them: where each file is, and what its drawing
// looks like at a point.
#include <string>
#include <utility>
#include <vector>

#include "HouseAdFrames.h"
#include "engine/math/Color.h"

namespace vorro_test {

inline std::string HouseAdPath(int clip) {
    return std::string(VORRO_ASSET_DIR) + "/resources/HouseAds/" + houseads::Clips()[static_cast<size_t>(clip)].file;
}

// The drawn colour at (x, y from the top) of frame k.
inline houseads::Rgb DrawnPixel(const std::vector<houseads::Rgb>& drawing, int width, int x, int y) {
    return drawing[static_cast<size_t>(y) * width + x];
}

inline bool Near(engine::Color32 shown, houseads::Rgb drawn, int tolerance) {
    auto near = [tolerance](int a, int b) { return a >= b - tolerance && a <= b + tolerance; };
    return near(shown.r, drawn.r) && near(shown.g, drawn.g) && near(shown.b, drawn.b);
}

// Points that tell frames apart and that sit inside flat areas: the centres of every counter
// cell, plus points of the background that no moving part of any clip crosses.
inline std::vector<std::pair<int, int>> ProbePoints() {
    std::vector<std::pair<int, int>> points;
    for (int row = 0; row < 2; ++row)
        for (int cell = 0; cell < houseads::kCounterCells; ++cell) {
            int x, y;
            houseads::CounterCellCentre(row, cell, x, y);
            points.push_back({x, y});
        }
    for (auto p : {std::pair{20, 20}, std::pair{340, 20}, std::pair{20, 560}, std::pair{180, 560}}) points.push_back(p);
    return points;
}

}  // namespace vorro_test
