/*
 * Decides where assets are read from by turning a filled AssetSearch into an ordered list of
 * folders and taking the first with a scenes directory. ForThisProgram gathers the inputs,
 * Candidates orders them, and Find tests them against the disk. Nothing is cached, so each Find
 * builds its list afresh, and a caller can pass the same search to Candidates and Describe to
 * report a failure.
 */
#include "app/AssetLocator.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace vorro_app {
namespace {

namespace fs = std::filesystem;

// Symlinks and dots are resolved first, and paths that do not exist yet are accepted. An empty
// path or a filesystem error counts as not inside.
bool IsInside(const fs::path& file, const fs::path& folder) {
    if (file.empty() || folder.empty()) return false;
    std::error_code ec;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path d = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path components, so /src/build2 is not inside /src/build. Both end iterators
    // are passed because the file's path may be the shorter one.
    auto [end, unused] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    (void)unused;
    return end == d.end();
}

bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

}  // namespace

std::vector<fs::path> AssetLocator::Candidates(const AssetSearch& search) {
    std::vector<fs::path> out;
    if (!search.explicitDir.empty()) {
        // A folder the player named is the only one that may be used: falling back silently
        // would play other assets than the ones asked for.
        out.push_back(search.explicitDir);
        return out;
    }
    if (IsInside(search.executable, search.buildDir)) out.push_back(search.sourceAssets);
    // For /opt/v/bin/vorro, two parent steps give /opt/v, and the candidate is /opt/v/share/vorro.
    if (!search.executable.empty()) {
        // Relocatable: <prefix>/bin/vorro next to <prefix>/share/vorro, whatever the prefix.
        out.push_back(search.executable.parent_path().parent_path() / "share" / "vorro");
    }
    if (!search.installDataDir.empty()) out.push_back(search.installDataDir / "vorro");
    std::string dirs = search.xdgDataDirs.empty() ? std::string("/usr/local/share:/usr/share") : search.xdgDataDirs;
    std::stringstream list(dirs);
    std::string entry;
    while (std::getline(list, entry, ':'))
        if (!entry.empty()) out.push_back(fs::path(entry) / "vorro");
    // The same folder reached twice is looked at once.
    std::vector<fs::path> unique;
    for (auto& c : out) {
        bool seen = false;
        // The comparison is purely textual, so two symlinks to one folder both stay. The earliest
        // spelling keeps its place in the order.
        for (auto& u : unique) seen = seen || u.lexically_normal() == c.lexically_normal();
        if (!seen) unique.push_back(c);
    }
    return unique;
}

std::optional<fs::path> AssetLocator::Find(const AssetSearch& search) {
    for (auto& c : Candidates(search))
        if (HoldsAssets(c)) return c;
    return std::nullopt;
}

AssetSearch AssetLocator::ForThisProgram(const std::string& explicitDir) {
    AssetSearch s;
    s.explicitDir = explicitDir;
    std::error_code ec;
    // On failure the path stays empty, and Candidates then skips both the build-tree and the
    // relocatable entries.
    s.executable = fs::read_symlink("/proc/self/exe", ec);
#ifdef VORRO_BUILD_DIR
    s.buildDir = VORRO_BUILD_DIR;
#endif
#ifdef VORRO_ASSET_DIR
    s.sourceAssets = VORRO_ASSET_DIR;
#endif
#ifdef VORRO_INSTALL_DATADIR
    s.installDataDir = VORRO_INSTALL_DATADIR;
#endif
    if (const char* xdg = std::getenv("XDG_DATA_DIRS")) s.xdgDataDirs = xdg;
    return s;
}

std::string AssetLocator::Describe(const std::vector<fs::path>& candidates) {
    std::string out;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i) out += ", ";
        out += candidates[i].string();
    }
    return out;
}

}  // namespace vorro_app
