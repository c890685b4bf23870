/*
 * Opens a TrueType file through SDL_ttf at whatever pixel sizes are asked for, measures text with
 * it and turns runs of text into white textures. Measuring and drawing both go through At(), which
 * opens each size on first use and keeps it, and then Style(), since one open font carries a
 * single current style. Finished textures are cached by size, style and text. A failure to open
 * marks the whole font failed, after which metrics fall back to plain values and no new run is
 * drawn.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#if defined(__EMSCRIPTEN__)
#include "engine/render/PackedFonts.h"
#endif

namespace engine {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
constexpr size_t kMaxCachedRuns = 2048;

bool EnsureTtf() {
    // Runs once per program, so a failed start is remembered and not tried again.
    static const bool ready = [] {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

// Accepts 1 to 200 characters from a small set: "sans-serif:lang=ja" passes, while a slash or any
// non-ASCII byte in the default C locale is refused.
bool SafePattern(const std::string& p) {
    if (p.empty() || p.size() > 200) return false;
    for (char c : p)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == ':' || c == '=' || c == '-' || c == '_' ||
              c == '.' || c == ','))
            return false;
    return true;
}

}  // namespace

struct Font::Sized {
    TTF_Font* font = nullptr;
    int size = 0;
    // No combination of style flags is -1, so the first Style() call always reaches SDL_ttf.
    int style = -1;
    // Bold is the glyphs struck again this many pixels to the right: SDL_ttf's own bold thickens
    // every stroke on both sides by a tenth of the size, which closes the gaps of narrow letters
    // (an "m" turns into a block) in fonts without a bold face of their own.
    int BoldSpread() const { return std::max(1, size / 16); }
    ~Sized() {
        if (font) TTF_CloseFont(font);
    }
    // Must run before each measurement or drawing, because the font keeps the style of whoever
    // used it last.
    void Style(int s) {
        if (s == style) return;
        // Bold is drawn by RenderRun (see BoldSpread), not by SDL_ttf.
        int ttf = 0;
        if (s & kFontItalic) ttf |= TTF_STYLE_ITALIC;
        if (s & kFontUnderline) ttf |= TTF_STYLE_UNDERLINE;
        if (s & kFontStrikethrough) ttf |= TTF_STYLE_STRIKETHROUGH;
        TTF_SetFontStyle(font, ttf);
        style = s;
    }
};

Font::Font(std::string path) : path_(std::move(path)) {
    // With an error code passed in, a file system error counts as "no file" instead of throwing.
    std::error_code ec;
    if (path_.empty() || !std::filesystem::is_regular_file(path_, ec)) {
        Log::Error("Font: no font file at '" + path_ + "'; text with this font stays empty");
        failed_ = true;
    }
}

// Defined here because destroying the map's unique_ptrs needs the complete Sized type, which the
// header only declares.
Font::~Font() = default;

std::string Font::FindFile(const std::string& pattern) {
    if (!SafePattern(pattern)) return {};
#if defined(__EMSCRIPTEN__)
    return FindPackedFontFile(pattern);
#else
    // One configuration for the program: loading it reads the font cache once.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return {};
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the closest font it has, so a match does not prove that the requested
    // family is installed.
    FcPattern* match = FcFontMatch(config, wanted, &result);
    std::string out;
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied before that pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        out = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    std::error_code ec;
    return std::filesystem::is_regular_file(out, ec) ? out : std::string();
#endif
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        std::string file;
        for (const char* pattern : {"IPAGothic", "sans-serif:lang=ja", "sans-serif"}) {
            file = FindFile(pattern);
            if (!file.empty()) break;
        }
        if (file.empty())
            for (const char* known : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
                std::error_code ec;
                if (std::filesystem::is_regular_file(known, ec)) {
                    file = known;
                    break;
                }
            }
        // If nothing was found the path is empty; callers still get a non-null font, but an
        // invalid one.
        auto f = std::make_shared<Font>(file);
        f->set_name("Default");
        return f;
    }();
    return font;
}

bool Font::valid() const { return !failed_ && At(16) != nullptr; }

Font::Sized* Font::At(int size) const {
    if (failed_) return nullptr;
    // The clamped size is also the map key: 0 shares the entry of 1, and 1000 that of 512.
    size = std::clamp(size, kMinSize, kMaxSize);
    auto it = sizes_.find(size);
    if (it != sizes_.end()) return it->second.get();
    if (!EnsureTtf()) {
        failed_ = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (!font) {
        Log::Error("Font: cannot open '" + path_ + "': " + TTF_GetError());
        // Sticky for every size: later calls return null at the top, even for sizes already open.
        failed_ = true;
        return nullptr;
    }
    auto sized = std::make_unique<Sized>();
    sized->font = font;
    sized->size = size;
    Sized* raw = sized.get();
    // The map owns the entry through a pointer, so the returned address stays good as more sizes
    // are added.
    sizes_.emplace(size, std::move(sized));
    return raw;
}

int Font::LineHeight(int size) const {
    Sized* s = At(size);
    return s ? TTF_FontLineSkip(s->font) : size;
}

int Font::Ascent(int size) const {
    Sized* s = At(size);
    return s ? TTF_FontAscent(s->font) : size;
}

int Font::MeasureWidth(std::string_view utf8, int size, int style) const {
    Sized* s = At(size);
    if (!s || utf8.empty()) return 0;
    s->Style(style);
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(s->font, text.c_str(), &w, &h) != 0) return 0;
    // Adds the bold spread but not the clear margin column: at size 40, a plain width of 100
    // measures 102, while RenderRun's texture for a 100-pixel surface is 103 wide.
    return (style & kFontBold) ? w + s->BoldSpread() : w;
}

bool Font::HasGlyph(char32_t codepoint) const {
    Sized* s = At(16);
    return s && TTF_GlyphIsProvided32(s->font, static_cast<Uint32>(codepoint)) != 0;
}

std::shared_ptr<Texture2D> Font::RenderRun(const std::string& utf8, int size, int style) {
    if (utf8.empty()) return nullptr;
    std::string key = std::to_string(size) + ":" + std::to_string(style) + ":" + utf8;
    // Looked up before At(), so a run drawn earlier is still returned after the font has failed.
    if (auto it = runs_.find(key); it != runs_.end()) return it->second;
    Sized* s = At(size);
    if (!s) return nullptr;
    s->Style(style);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(s->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    // One clear row and column of margin: SDL's software triangle blit can drop an image's last
    // row, which is where the underline sits.
    int spread = (style & kFontBold) ? s->BoldSpread() : 0;
    int w = rgba->w + spread + 1, h = rgba->h + 1;
    auto texture = std::make_shared<Texture2D>(w, h, Color32{255, 255, 255, 0});
    SDL_LockSurface(rgba);
    auto& px = texture->mutablePixels();
    for (int row = 0; row < rgba->h; ++row) {
        // The pitch is in bytes and may include padding, so the row offset is added before the
        // cast to pixels.
        auto* src = reinterpret_cast<const Color32*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                     static_cast<size_t>(row) * rgba->pitch);
        Color32* dst = px.data() + static_cast<ptrdiff_t>(row) * w;
        std::copy_n(src, rgba->w, dst);
        for (int shift = 1; shift <= spread; ++shift)
            for (int x = 0; x < rgba->w; ++x) {
                Color32& d = dst[x + shift];
                // Keeps the stronger coverage, reading from the untouched source so strikes do not
                // build on each other. With spread 1, alphas 0, 200, 50 become 0, 200, 200, 50,
                // then the clear margin.
                if (src[x].a > d.a) d = src[x];
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->filterMode = FilterMode::Point;
    // The cache is emptied whole when full; textures still held elsewhere live on through their
    // shared pointers.
    if (runs_.size() >= kMaxCachedRuns) runs_.clear();
    runs_.emplace(std::move(key), texture);
    return texture;
}

}  // namespace engine
