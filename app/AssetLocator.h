#pragma once
// Finds the asset folder the program plays from: the one the command line names, the source
// tree of a development build, the install prefix, or a folder of $XDG_DATA_DIRS.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorro_app {

struct AssetSearch {
    std::string explicitDir;              // --assets; empty when not given
    std::filesystem::path executable;     // the running program
    std::filesystem::path buildDir;       // the build folder this program was made in
    std::filesystem::path sourceAssets;   // the source tree's assets/
    std::filesystem::path installDataDir; // <prefix>/share as configured at build time
    std::string xdgDataDirs;              // $XDG_DATA_DIRS; empty means its default
};

class AssetLocator {
public:
    // The folders looked at, in order. A development build (the program still inside its build
    // folder) looks at the source tree first; an installed one never does, so an installed copy
    // plays its own assets even on the machine that built it.
    static std::vector<std::filesystem::path> Candidates(const AssetSearch& search);
    // The first candidate that holds a scenes/ folder.
    static std::optional<std::filesystem::path> Find(const AssetSearch& search);
    // The search for this process, from its build settings and environment.
    static AssetSearch ForThisProgram(const std::string& explicitDir);
    // "looked in A, B, C" for the error line.
    static std::string Describe(const std::vector<std::filesystem::path>& candidates);
};

}  // namespace vorro_app
