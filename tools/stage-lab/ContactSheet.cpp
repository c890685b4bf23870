/*
 * Pastes pictures left to right on a dark grey sheet, each scaled to one height with its
 * proportions kept, and saves the sheet as a PNG.
 */
#include "tools/stage-lab/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

namespace vorro_lab {

bool ContactSheet::Write(const std::vector<std::string>& pictures, const std::string& out, int height,
                         std::string* error) {
    constexpr int kGap = 8;
    std::vector<SDL_Surface*> loaded;
    // Frees what has been loaded so far, so the early returns below and the normal end share one
    // clean-up.
    auto release = [&] {
        for (auto* s : loaded) SDL_FreeSurface(s);
    };
    int width = kGap;
    for (const auto& path : pictures) {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            if (error) *error = path + ": " + IMG_GetError();
            release();
            return false;
        }
        loaded.push_back(s);
        // Integer division, repeated in the same form when pasting so that the sum fits: two
        // 540x960 pictures at height 480 are 270 wide each, giving 8 + 278 + 278 = 564.
        width += s->w * height / s->h + kGap;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height + 2 * kGap, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        if (error) *error = SDL_GetError();
        release();
        return false;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 40, 255));
    int x = kGap;
    for (auto* s : loaded) {
        SDL_Rect to{x, kGap, s->w * height / s->h, height};
        SDL_BlitScaled(s, nullptr, sheet, &to);
        x += to.w + kGap;
    }
    const bool saved = IMG_SavePNG(sheet, out.c_str()) == 0;
    if (!saved && error) *error = out + ": " + IMG_GetError();
    SDL_FreeSurface(sheet);
    release();
    return saved;
}

}  // namespace vorro_lab
