#pragma once
// Whether a text from outside (the server's message, a launching link) holds nothing but white
// space, Unicode's included: full-width and no-break spaces pad Japanese texts too.
#include <string_view>

namespace Qv::PTT {

class WhiteSpace {
public:
    // True for an empty text and for one of white space only; bytes that are not UTF-8 count
    // as content.
    static bool IsBlank(std::string_view text);
};

}  // namespace Qv::PTT
