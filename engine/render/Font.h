#pragma once
// A TrueType font for UI text, measured and drawn at any pixel size. Font::Default() finds a
// font that shows Japanese (IPAGothic) through fontconfig, falling back to any sans-serif font.
// Drawn runs are white glyphs with coverage in alpha, tinted by whoever draws them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

// Bit flags.
enum FontStyle : int { kFontNormal = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikethrough = 8 };

class Font final : public Asset {
public:
    // A font file; an unreadable file gives an invalid font (one error line) that measures
    // every text as empty.
    explicit Font(std::string path);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The program's default font, made once.
    static std::shared_ptr<Font> Default();
    // The file fontconfig picks for a pattern ("IPAGothic", "sans-serif:lang=ja"), asked through
    // the library in-process; empty when nothing matches or the pattern has characters a font
    // name never has.
    static std::string FindFile(const std::string& pattern);

    bool valid() const;
    const std::string& path() const { return path_; }

    // Pixel metrics at a size.
    int LineHeight(int size) const;
    int Ascent(int size) const;
    int MeasureWidth(std::string_view utf8, int size, int style = kFontNormal) const;
    bool HasGlyph(char32_t codepoint) const;
    // The run drawn in white, with one clear pixel of margin right and below; cached. Null for an
    // empty run or an invalid font.
    std::shared_ptr<Texture2D> RenderRun(const std::string& utf8, int size, int style = kFontNormal);

private:
    struct Sized;
    Sized* At(int size) const;

    std::string path_;
    mutable std::map<int, std::unique_ptr<Sized>> sizes_;
    mutable bool failed_ = false;
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> runs_;
};

}  // namespace engine
