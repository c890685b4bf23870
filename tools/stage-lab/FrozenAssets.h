#pragma once
// A copy of the asset folder in which every stage layout's moving parts stand still: spinners
// turn at zero speed, path and force movers have no path, and starters go through no poses.
// The folder goes with the object.
#include <string>

#include <nlohmann/json.hpp>

namespace vorro_lab {

class FrozenAssets {
public:
    explicit FrozenAssets(const std::string& assets);
    ~FrozenAssets();
    FrozenAssets(const FrozenAssets&) = delete;
    FrozenAssets& operator=(const FrozenAssets&) = delete;

    // Empty when the copy could not be made.
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    // The layout with its movers stopped; true when it had any to stop.
    static bool Freeze(nlohmann::json& layout);

private:
    std::string path_, error_;
};

}  // namespace vorro_lab
