#pragma once
// The six stage backgrounds drawn in code: wooden planks, ruled paper, damask wallpaper, tartan,
// cork board and polka dots. The image width stands for kQuadWidth world units (the width of the
// background quad), so every resolution shows the same picture at a different sharpness.
// The same style, size and seed always give the same pixels.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "game/core/Define.h"

namespace App::Core {

class BackgroundTextures {
public:
    // World units across the background quad and its image.
    static constexpr float kQuadWidth = 10.0f;
    // The size the shipped images are made at: a 9:16 portrait picture.
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // Null (with one error line) for a style outside kLocation or a size below 1 pixel.
    static std::shared_ptr<engine::Texture2D> Create(Define::kLocation style, int width = kWidth,
                                                     int height = kHeight, uint32_t seed = 1);

    // The style's name as resource files use it ("Wood", "WallPaper"); empty outside kLocation.
    static std::string Name(Define::kLocation style);
};

}  // namespace App::Core
