/*
 * Parses HTML colour text into byte channels, with white as the answer to malformed input.
 */
#include "game/core/UtilColor.h"

#include <cctype>

namespace ZoLib {

engine::Color UtilColor::HexColor(const std::string& text) {
    const engine::Color white = engine::Color::white();
    if (text.size() < 2 || text[0] != '#') return white;
    std::string hex = text.substr(1);
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return white;
    auto nibble = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
    // Alpha stays 255 when the text has no alpha digits.
    int v[4] = {255, 255, 255, 255};
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 repeats the digit: "8" gives 136, the same as "88".
        for (size_t i = 0; i < hex.size(); ++i) v[i] = nibble(hex[i]) * 17;
    } else if (hex.size() == 6 || hex.size() == 8) {
        // Two digits form one byte: "80" gives 8 * 16 + 0 = 128.
        for (size_t i = 0; i < hex.size() / 2; ++i) v[i] = nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]);
    } else {
        return white;
    }
    return engine::Color::FromBytes(v[0], v[1], v[2], v[3]);
}

}  // namespace ZoLib
