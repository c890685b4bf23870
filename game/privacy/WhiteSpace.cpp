/*
 * Decides whether a text is blank by decoding it as UTF-8 one code point at a time and stopping at
 * the first that is not white space or cannot be decoded.
 */
#include "game/privacy/WhiteSpace.h"

namespace Qv::PTT {
namespace {

bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point at `at` and its length in bytes; length 0 for a byte that starts no sequence.
char32_t Decode(std::string_view text, size_t at, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte's high bits give the sequence length; a stray continuation byte matches none
    // and gets 0.
    length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length == 0 || at + length > text.size()) {
        length = 0;
        return 0;
    }
    // The mask keeps the lead byte's payload bits. For the full-width space E3 80 80 the length is
    // 3, the mask 0x0F and the start value 3; two shifts by 6 then give 0x3000.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return c;
}

}  // namespace

bool WhiteSpace::IsBlank(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        char32_t c = Decode(text, at, length);
        if (length == 0 || !IsSpace(c)) return false;
        at += length;
    }
    return true;
}

}  // namespace Qv::PTT
