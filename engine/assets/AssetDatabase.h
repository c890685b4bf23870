#pragma once
// The registry of asset files under one folder (scenes/, resources/) and the caches of what
// was loaded from it. One per runtime; InitAssets points it at a folder and lets the scene
// manager build scenes from it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Entik.h"

namespace engine {

class AssetDatabase : public EngineModule {
public:
    void SetRoot(const std::string& root);
    const std::string& root() const { return root_; }

    bool HasScene(const std::string& name);
    std::string ScenePath(const std::string& name);
    // Every file registered under a resource name (a name may have several kinds of file).
    std::vector<std::string> ResourceFiles(const std::string& name);
    std::vector<std::string> ResourceNames(const std::string& prefix);

    Entik* LoadPrefab(const std::string& name);
    // Forgets a prefab's template; the next LoadPrefab reads its file again.
    bool UnloadPrefab(const std::string& name);
    std::shared_ptr<Asset> LoadAsset(const std::string& name, std::type_index type);
    void AddAsset(const std::string& name, std::shared_ptr<Asset> asset);

    struct LoaderEntry {
        std::string extension;
        std::type_index type;
        Resources::Loader loader;
    };
    // Loaders are facts of the program (which extension makes which kind), shared by runtimes.
    static std::vector<LoaderEntry>& Loaders();

private:
    void ScanIfNeeded();

    std::string root_;
    bool scanned_ = false;
    std::map<std::string, std::string> scenes_;
    std::map<std::string, std::vector<std::string>> resources_;
    std::map<std::string, std::unique_ptr<Entik>> prefabs_;
    std::set<std::string> prefabsLoading_;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> assets_;
};

// Points the current runtime at an asset folder, reads its project settings (layer names)
// and lets SceneManager load the scenes in it.
void InitAssets(const std::string& root);

}  // namespace engine
