#pragma once
// Colours written as text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few names
// ("red", "white", ...), as rich-text tags and asset files write them.
#include <optional>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class HtmlColor {
public:
    static std::optional<Color> Parse(std::string_view text);
};

}  // namespace engine
