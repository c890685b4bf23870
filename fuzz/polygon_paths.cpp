// Polygon collider paths (a drawn line's outline among them): every four bytes are a point, two
// 16-bit coordinates in 1/1000 unit; the point (-32768, -32768) starts a new path.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "engine/physics2d/PolygonPathResolver.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::vector<engine::Vector2>> paths(1);
    for (size_t at = 0; at + 4 <= size; at += 4) {
        int16_t xy[2];
        std::memcpy(xy, data + at, sizeof xy);
        if (xy[0] == -32768 && xy[1] == -32768) {
            paths.emplace_back();
            continue;
        }
        paths.back().push_back({xy[0] / 1000.0f, xy[1] / 1000.0f});
    }
    auto resolved = engine::PolygonPathResolver::Resolve(paths, 8);
    for (const auto& piece : resolved.pieces)
        if (piece.size() < 3 || piece.size() > 8) __builtin_trap();  // the physics engine takes 3 to 8
    return 0;
}
