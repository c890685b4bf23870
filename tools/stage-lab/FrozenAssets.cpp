/*
 * Builds a temporary double of an asset folder whose stage layouts hold still. The constructor
 * links the top-level entries other than resources, then walks resources, copying its files and
 * passing each stage layout through Freeze on the way. The object owns the folder, so whoever
 * reads from path() must finish before the destructor runs.
 */
#include "tools/stage-lab/FrozenAssets.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vorro_lab {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Accepts Stages/Stage7.prefab.json but nothing in a deeper folder; the suffix is 12 characters
// long, which is where both twelves come from.
bool IsLayout(const fs::path& relative) {
    const std::string name = relative.filename().string();
    return relative.parent_path() == fs::path("Stages") && name.rfind("Stage", 0) == 0 &&
           name.size() > 12 && name.substr(name.size() - 12) == ".prefab.json";
}

}  // namespace

bool FrozenAssets::Freeze(json& node) {
    bool froze = false;
    if (node.is_object() && node.contains("components") && node["components"].is_array()) {
        for (auto& c : node["components"]) {
            const std::string type = c.value("type", "");
            if (type == "RotationController") {
                c["SpeedX"] = c["SpeedY"] = c["SpeedZ"] = 0.0;
                froze = true;
            } else if (type == "MoveAlongPositionsController" || type == "MoveRigidbodyAlongPositionsController") {
                c["_Positions"] = json::array();
                froze = true;
            } else if (type == "StagePartStarter") {
                c["_Poses"] = json::array();
                froze = true;
            }
        }
    }
    // Descends into objects and arrays alike, so nested parts are reached at any depth; |= does
    // not short-circuit, so children after the first hit are still visited.
    if (node.is_structured())
        for (auto& child : node) froze |= Freeze(child);
    return froze;
}

FrozenAssets::FrozenAssets(const std::string& assets) {
    std::string pattern = (fs::temp_directory_path() / "vorro_lab_frozen_XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so pattern is the path from here on.
    if (!::mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return;
    }
    // Made absolute because a relative link target would be resolved from the temporary folder,
    // not from the working directory.
    const fs::path root = pattern, source = fs::absolute(assets);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec))
        if (entry.path().filename() != "resources") fs::create_directory_symlink(entry.path(), root / entry.path().filename(), ec);
    // Resources are copied: the asset scan names a file by its path relative to resources/, and a
    // linked file's path resolves into the original folder.
    const fs::path resources = source / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(resources, ec)) {
        const fs::path relative = fs::relative(entry.path(), resources);
        const fs::path target = root / "resources" / relative;
        if (entry.is_directory()) {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (IsLayout(relative)) {
            std::ifstream in(entry.path());
            json layout = json::parse(in, nullptr, false);
            // With exceptions off, broken JSON parses to a discarded value, which is no object, so
            // such a file drops through to the plain copy.
            if (layout.is_object()) {
                Freeze(layout);
                std::ofstream(target) << layout.dump(1);
                continue;
            }
        }
        fs::copy_file(entry.path(), target, ec);
    }
    if (ec) error_ = "cannot link " + source.string() + ": " + ec.message();
    path_ = root.string();
}

FrozenAssets::~FrozenAssets() {
    std::error_code ec;
    // remove_all deletes a symbolic link itself without following it, so the linked source folders
    // keep their contents.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace vorro_lab
