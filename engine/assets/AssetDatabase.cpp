/*
 * Maps resource and scene names to files under one root, and loads prefabs and assets from them on
 * demand. The folders are scanned at the first query, and what loads successfully is cached by
 * name until the root changes. Prefabs are owned by the cache and handed out as raw pointers,
 * while assets are shared. InitAssets sets the root, applies the layer names and then hooks scene
 * lookup into the scene manager.
 */
#include "engine/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/EntikFile.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "Stages/Stage12.prefab.json" -> "Stages/Stage12": everything after the first dot of the file
// name is its kind.
std::string ResourceName(const fs::path& relative) {
    std::string file = relative.filename().string();
    auto dot = file.find('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    fs::path parent = relative.parent_path();
    // The generic form uses forward slashes on every platform, so names match those written in
    // code and files.
    return parent.empty() ? stem : (parent / stem).generic_string();
}

std::shared_ptr<Asset> LoadTextAsset(const std::string& path, const std::string&) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return std::make_shared<TextAsset>(buffer.str());
}

}  // namespace

std::vector<AssetDatabase::LoaderEntry>& AssetDatabase::Loaders() {
    // Built on first use, so the text loaders are already in the list when other code appends its
    // own through the returned reference.
    static std::vector<LoaderEntry> loaders = [] {
        std::vector<LoaderEntry> list;
        for (const char* ext : {".json", ".txt", ".csv"})
            list.push_back({ext, std::type_index(typeid(TextAsset)), &LoadTextAsset});
        return list;
    }();
    return loaders;
}

void AssetDatabase::SetRoot(const std::string& root) {
    root_ = root;
    scanned_ = false;
    scenes_.clear();
    resources_.clear();
    // Destroys the templates, so pointers obtained from LoadPrefab end here.
    prefabs_.clear();
    assets_.clear();
}

void AssetDatabase::ScanIfNeeded() {
    if (scanned_) return;
    // Set before the scan, so a missing folder is reported once rather than at every query. Files
    // added later stay unknown until SetRoot is called again.
    scanned_ = true;
    std::error_code ec;
    fs::path scenes = fs::path(root_) / "scenes";
    if (fs::is_directory(scenes, ec))
        for (auto& entry : fs::directory_iterator(scenes, ec)) {
            std::string file = entry.path().filename().string();
            // The suffix is 11 characters long: "Main.scene.json" becomes "Main".
            if (EndsWith(file, ".scene.json")) scenes_[file.substr(0, file.size() - 11)] = entry.path().string();
        }
    fs::path resources = fs::path(root_) / "resources";
    if (fs::is_directory(resources, ec))
        for (auto& entry : fs::recursive_directory_iterator(resources, ec)) {
            if (!entry.is_regular_file()) continue;
            auto relative = fs::relative(entry.path(), resources, ec);
            // Files of different kinds can share a name: "Eye.prefab.json" and "Eye.txt" both land
            // under "Eye", and the loading methods choose by extension.
            resources_[ResourceName(relative)].push_back(entry.path().string());
        }
    if (root_.empty() || (!fs::is_directory(scenes, ec) && !fs::is_directory(resources, ec)))
        Log::Error("AssetDatabase: no scenes/ or resources/ folder under '" + root_ + "'");
}

bool AssetDatabase::HasScene(const std::string& name) {
    ScanIfNeeded();
    return scenes_.count(name) > 0;
}

std::string AssetDatabase::ScenePath(const std::string& name) {
    ScanIfNeeded();
    auto it = scenes_.find(name);
    return it == scenes_.end() ? std::string() : it->second;
}

std::vector<std::string> AssetDatabase::ResourceFiles(const std::string& name) {
    ScanIfNeeded();
    auto it = resources_.find(name);
    return it == resources_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetDatabase::ResourceNames(const std::string& prefix) {
    ScanIfNeeded();
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty prefix lists every name, in sorted order.
    for (auto& [name, files] : resources_)
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    return out;
}

// The returned template belongs to the cache and lives until UnloadPrefab or SetRoot; callers must
// not delete it.
Entik* AssetDatabase::LoadPrefab(const std::string& name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second.get();
    std::string path;
    for (auto& file : ResourceFiles(name))
        if (EndsWith(file, ".prefab.json")) path = file;
    if (path.empty()) {
        Log::Error("Resources.Load: no prefab named '" + name + "'");
        return nullptr;
    }
    // Holds the names whose files are being read right now. If reading A asks for B and B asks for
    // A again, the inner request finds A here and gets null instead of recursing without end.
    if (prefabsLoading_.count(name)) {
        Log::Error(path + ": the prefab contains itself");
        return nullptr;
    }
    prefabsLoading_.insert(name);
    auto tree = ReadPrefabFile(path);
    // Erased on failure too, so a prefab that could not be read is tried again at the next call.
    prefabsLoading_.erase(name);
    if (!tree) return nullptr;
    Entik* raw = tree.get();
    prefabs_[name] = std::move(tree);
    return raw;
}

bool AssetDatabase::UnloadPrefab(const std::string& name) {
    // A template being read is still in use by its own reader.
    if (prefabsLoading_.count(name)) return false;
    return prefabs_.erase(name) > 0;
}

std::shared_ptr<Asset> AssetDatabase::LoadAsset(const std::string& name, std::type_index type) {
    // The type is part of the key, so one name can be cached as several kinds of asset.
    auto key = std::make_pair(name, type);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto files = ResourceFiles(name);
    // The most specific extension wins (".material.json" before ".json").
    const LoaderEntry* best = nullptr;
    std::string bestFile;
    // Only loaders of exactly the requested type compete. The comparison is strict, so among
    // extensions of equal length the first match stays.
    for (auto& file : files)
        for (auto& entry : Loaders())
            if (entry.type == type && EndsWith(file, entry.extension) &&
                (!best || entry.extension.size() > best->extension.size())) {
                best = &entry;
                bestFile = file;
            }
    // Returns null without a log line when nothing fits, whereas a file that was found but failed
    // to load is reported. Neither result is cached.
    if (!best) return nullptr;
    auto asset = best->loader(bestFile, name);
    if (!asset) {
        Log::Error(bestFile + ": the asset could not be read");
        return nullptr;
    }
    asset->set_name(name);
    assets_[key] = asset;
    return asset;
}

void AssetDatabase::AddAsset(const std::string& name, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    asset->set_name(name);
    // Keyed by the object's dynamic type. An entry already there is replaced, and since LoadAsset
    // looks in the cache first, the asset needs no file behind it.
    assets_[std::make_pair(name, std::type_index(typeid(*asset)))] = asset;
    // Also findable as any registered base kind it converts to is not tracked: load by its own type.
}

void InitAssets(const std::string& root) {
    auto& rt = Runtime::Current();
    rt.application().assetsPath = root;
    auto& db = rt.Module<AssetDatabase>();
    db.SetRoot(root);

    std::ifstream settingsFile(fs::path(root) / "ProjectSettings.json", std::ios::binary);
    std::string settingsError;
    std::optional<nlohmann::json> settings;
    // The settings file is optional: without one the layer names are left alone and nothing is
    // logged.
    if (settingsFile) {
        std::stringstream text;
        text << settingsFile.rdbuf();
        settings = JsonText::Parse(text.str(), settingsError);
        if (!settings) Log::Error(root + "/ProjectSettings.json: " + settingsError + "; the layers keep their names");
    }
    if (settings) {
        // A JSON error is logged here and goes no further, so the scene source below is still
        // installed.
        try {
            const nlohmann::json& doc = *settings;
            if (auto layers = doc.find("layers"); layers != doc.end() && layers->is_object())
                for (auto& [index, name] : layers->items()) {
                    // Stays -1 when the key is not a number, so "abc" fails the same range check
                    // as "40" and gets the same error line.
                    int i = -1;
                    try {
                        i = std::stoi(index);
                    } catch (...) {
                    }
                    if (i < 0 || i >= 32 || !name.is_string())
                        Log::Error(root + "/ProjectSettings.json: layers." + index + ": expected an index 0..31 and a name");
                    else
                        LayerMask::SetLayerName(i, name.get<std::string>());
                }
        } catch (const nlohmann::json::exception& e) {
            Log::Error(root + "/ProjectSettings.json: " + e.what());
        }
    }

    SceneSource source;
    // Both callbacks fetch the database from the runtime current at the time of the call, so they
    // hold no pointer that could outlive it.
    source.exists = [](const std::string& name) { return Runtime::Current().Module<AssetDatabase>().HasScene(name); };
    source.build = [](const std::string& name, Scene& scene) {
        auto path = Runtime::Current().Module<AssetDatabase>().ScenePath(name);
        // An unknown scene has an empty path and counts as a failed build, with no file opened.
        return !path.empty() && ReadSceneFile(path, scene);
    };
    SceneManager::SetSceneSource(std::move(source));
}

}  // namespace engine
