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

// What scripts/../app/web packs (see app/CMakeLists.txt); generic names go to the Japanese font,
// which also covers Latin text, as fontconfig's lang=ja match does on the desktop.
constexpr PackedFont kPacked[] = {
    {"ipagothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"sans-serif", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"sans", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"dejavusans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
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
