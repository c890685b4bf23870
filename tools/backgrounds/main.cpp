// vorro-backgrounds: draws the six stage backgrounds from code, so each one can be remade and
// tuned like any other source file.
//
//   vorro-backgrounds [output folder]      (default: assets/resources/Backgrounds/Textures)
//
// Writes Wood, Paper, WallPaper, Plaid, Cork and Dot as PNG images at the shipped size and
// prints each one's mean colour.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/stage/BackgroundTextures.h"

using App::Core::BackgroundTextures;
using kLocation = App::Core::Define::kLocation;

int main(int argc, char** argv) {
    std::filesystem::path folder =
        argc > 1 ? argv[1] : std::string(VORRO_ASSET_DIR) + "/resources/Backgrounds/Textures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (int i = 0; i <= static_cast<int>(kLocation::Dot); ++i) {
        auto style = static_cast<kLocation>(i);
        auto texture = BackgroundTextures::Create(style);
        std::string path = (folder / (BackgroundTextures::Name(style) + ".png")).string();
        if (!texture || !texture->SavePNG(path)) {
            ok = false;
            continue;
        }
        double r = 0, g = 0, b = 0;
        for (const auto& p : texture->pixels()) {
            r += p.r;
            g += p.g;
            b += p.b;
        }
        double n = static_cast<double>(texture->pixels().size());
        std::printf("%s: %dx%d, mean colour %.0f %.0f %.0f\n", path.c_str(), texture->width(),
                    texture->height(), r / n, g / n, b / n);
    }
    return ok ? 0 : 1;
}
