#pragma once
// In a browser page there is no fontconfig: the fonts the game draws with are packed with the
// assets at the paths Debian installs them to, and a family name is matched against that list.
#include <string>

namespace engine {

// The packed file for a fontconfig-style pattern ("IPAGothic", "sans-serif:lang=ja",
// "sans"), or empty when none of the packed fonts is that family.
std::string FindPackedFontFile(const std::string& pattern);

}  // namespace engine
