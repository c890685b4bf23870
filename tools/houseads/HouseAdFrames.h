#pragma once
// The house-ad clips as drawings: every frame of every clip is a pure function of the clip and
// the frame number, so the encoded files can be remade at will and tests can compare what a
// player shows with what was drawn.
#include <cstdint>
#include <vector>

namespace houseads {

struct Rgb {
    uint8_t r, g, b;
};

struct HouseAdClip {
    const char* file;   // file name under resources/HouseAds/
    const char* title;  // shown under the video
    const char* link;   // opened on a tap
    int width, height, fps, frames;
};

// The three clips, in the order the house-ad prefab lists them.
const std::vector<HouseAdClip>& Clips();

// Frame `k` of clip `clip` as width x height RGB pixels, top row first.
std::vector<Rgb> DrawFrame(int clip, int k);

// The frame counter along the bottom, drawn as two rows of progress dots on a dark band: dot
// (k % kCounterCells) of the lower row and dot (k / kCounterCells) of the upper row are lit.
// Tests read frames back by it (the band's colour at an unlit dot, white at a lit one).
constexpr int kCounterCells = 12;
constexpr int kCounterCellSize = 30;   // pixels, square; 12 cells span 360 pixels
constexpr int kCounterTop = 580;       // first pixel row of the band (upper row)
constexpr int kCounterDotRadius = 9;
constexpr Rgb kCounterLit{250, 250, 250};
// Centre (x, y from the top) of a counter cell; row 0 the upper row.
inline void CounterCellCentre(int row, int cell, int& x, int& y) {
    x = cell * kCounterCellSize + kCounterCellSize / 2;
    y = kCounterTop + row * kCounterCellSize + kCounterCellSize / 2;
}

}  // namespace houseads
