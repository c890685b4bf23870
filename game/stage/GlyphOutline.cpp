#include "game/stage/GlyphOutline.h"

#include <algorithm>

namespace App::Vorro {

std::vector<float> GlyphOutline::Dilate(const std::vector<float>& coverage, int width, int height, int radius) {
    const int r = std::max(0, radius);
    const int outW = width + 2 * r, outH = height + 2 * r;
    if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * height)
        return std::vector<float>(static_cast<size_t>(std::max(0, outW)) * std::max(0, outH), 0.0f);
    // The glyphs in a frame of 2r empty pixels on each side, so that no lookup below leaves it.
    const int padW = width + 4 * r, padH = height + 4 * r;
    // rows[k]: the most coverage within k pixels to either side along the row, k = 0 .. r.
    std::vector<std::vector<float>> rows(static_cast<size_t>(r) + 1,
                                         std::vector<float>(static_cast<size_t>(padW) * padH, 0.0f));
    for (int y = 0; y < height; ++y)
        std::copy_n(coverage.begin() + static_cast<size_t>(y) * width, width,
                    rows[0].begin() + static_cast<size_t>(y + 2 * r) * padW + 2 * r);
    for (int k = 1; k <= r; ++k) {
        const std::vector<float>& in = rows[k - 1];
        std::vector<float>& out = rows[k];
        for (int y = 0; y < padH; ++y) {
            const float* from = in.data() + static_cast<size_t>(y) * padW;
            float* to = out.data() + static_cast<size_t>(y) * padW;
            to[0] = std::max(from[0], from[1]);
            for (int x = 1; x + 1 < padW; ++x) to[x] = std::max({from[x - 1], from[x], from[x + 1]});
            to[padW - 1] = std::max(from[padW - 2], from[padW - 1]);
        }
    }
    // Half the disc's width at each row offset: the largest dx with dx² + dy² <= r².
    std::vector<int> half(static_cast<size_t>(r) + 1, 0);
    for (int dy = 0; dy <= r; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= r * r) ++dx;
        half[static_cast<size_t>(dy)] = dx;
    }
    std::vector<float> ring(static_cast<size_t>(outW) * outH, 0.0f);
    for (int y = 0; y < outH; ++y) {
        float* to = ring.data() + static_cast<size_t>(y) * outW;
        for (int dy = -r; dy <= r; ++dy) {
            const std::vector<float>& row = rows[static_cast<size_t>(half[static_cast<size_t>(dy < 0 ? -dy : dy)])];
            // Output (x, y) is padded (x + r, y + r); its disc row dy is padded row y + r + dy.
            const float* from = row.data() + static_cast<size_t>(y + r + dy) * padW + r;
            for (int x = 0; x < outW; ++x) to[x] = std::max(to[x], from[x]);
        }
    }
    return ring;
}

}  // namespace App::Vorro
