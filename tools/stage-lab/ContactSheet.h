#pragma once
// Screenshots side by side in one PNG, each scaled to a given height, for looking at.
#include <string>
#include <vector>

namespace vorro_lab {

class ContactSheet {
public:
    // False (with the reason) when a picture cannot be read or the sheet cannot be written.
    static bool Write(const std::vector<std::string>& pictures, const std::string& out, int height = 480,
                      std::string* error = nullptr);
};

}  // namespace vorro_lab
