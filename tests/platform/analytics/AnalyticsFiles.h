#pragma once
// Reads an analytics stand-in's JSON Lines file back, one parsed object per line, in its order.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorro_test {

inline std::vector<nlohmann::ordered_json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// True when the file is missing or holds no bytes.
inline bool LeftNoRecord(const std::filesystem::path& file) {
    std::error_code ec;
    return !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
}

}  // namespace vorro_test
