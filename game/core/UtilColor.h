#pragma once
// Colours from 0-255 channels and from HTML colour strings.
#include <string>

#include "engine/math/Color.h"

namespace ZoLib {

struct UtilColor {
    static engine::Color ConvertRgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque white.
    static engine::Color HexColor(const std::string& text);
};

}  // namespace ZoLib
