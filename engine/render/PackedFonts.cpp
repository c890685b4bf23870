#include "engine/render/PackedFonts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {
namespace {

struct PackedFont {
    const char* family;  // lower case, spaces removed
    const char* path;
};

// What the page packs (see app/CMakeLists.txt): the Japanese font alone, cut down to the
// characters the page can be asked to draw (scripts/web-assets). Generic names go to it, as
// fontconfig's lang=ja match does on the desktop; it covers Latin text too.
constexpr PackedFont kPacked[] = {
    {"ipagothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"sans-serif", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"sans", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
};

}  // namespace

std::string FindPackedFontFile(const std::string& pattern) {
    std::string family;
    for (char c : pattern.substr(0, pattern.find(':')))
        if (c != ' ') family += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& font : kPacked) {
        std::error_code ec;
        if (family == font.family && std::filesystem::is_regular_file(font.path, ec)) return font.path;
    }
    return {};
}

}  // namespace engine
