/*
 * Turns colour text into a Color and gives nullopt for anything it cannot read. Text without a
 * leading '#' is looked up in a small table of names; otherwise the rest must be hex digits, and
 * their count picks the layout.
 */
#include "engine/render/HtmlColor.h"

#include <cctype>
#include <string>

namespace engine {
namespace {
// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which Parse uses to
// reject the text.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::optional<Color> HtmlColor::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        struct Named { const char* name; Color color; };
        static const Named names[] = {
            {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},
            {"green", Color::green()}, {"blue", Color::blue()}, {"yellow", Color::FromBytes(255, 255, 0)},
            {"orange", Color::FromBytes(255, 128, 0)}, {"purple", Color::FromBytes(160, 32, 240)},
            {"grey", Color::gray()}, {"gray", Color::gray()}, {"clear", Color::clear()},
        };
        for (auto& n : names)
            if (lower == n.name) return n.color;
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    // Each digit is checked before the switch, so pair and single never compute with -1.
    for (char c : digits)
        if (Hex(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return Hex(digits[i]) * 16 + Hex(digits[i + 1]); };
    // Multiplying by 17 doubles the digit: '8' gives 136, the same as "88" through pair.
    auto single = [&](size_t i) { return Hex(digits[i]) * 17; };
    switch (digits.size()) {
        case 3: return Color::FromBytes(single(0), single(1), single(2));
        case 4: return Color::FromBytes(single(0), single(1), single(2), single(3));
        case 6: return Color::FromBytes(pair(0), pair(2), pair(4));
        case 8: return Color::FromBytes(pair(0), pair(2), pair(4), pair(6));
        default: return std::nullopt;
    }
}

}  // namespace engine
