#pragma once
// Named resources under assets/resources/. A name is the path below that folder without its
// extensions: resources/Stages/Stage12.prefab.json is "Stages/Stage12". Names are looked up in a
// registry built from the folder, never joined into a path, so a name from outside (a downloaded
// stage list) cannot reach other files.
//
// - LoadPrefab(name): the prefab's template tree (never in a scene, never runs); Instantiate it.
// - Load<T>(name): a shared asset of type T (TextAsset, Material, AudioClip...), cached.
// Asset kinds register a loader for their file extension (the render layer for ".material.json").
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Entik.h"

namespace engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, const std::string& name)>;

    static Entik* LoadPrefab(const std::string& name);
    // Drops a prefab's template (copies made from it live on); a template used once, such as a
    // stage layout, need not stay in memory. Any pointer LoadPrefab gave for it is invalid after.
    static bool UnloadPrefab(const std::string& name);
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, std::type_index(typeid(T))));
    }
    static std::shared_ptr<Asset> LoadAsset(const std::string& name, std::type_index type);
    static bool Exists(const std::string& name);

    // Files ending in `extension` (".material.json", ".png", ".wav") load as assets of type T.
    template <class T> static void RegisterLoader(const std::string& extension, Loader loader) {
        AddLoader(extension, std::type_index(typeid(T)), std::move(loader));
    }
    static void AddLoader(const std::string& extension, std::type_index type, Loader loader);
    // Makes an asset made in code loadable under a name (procedural textures, built-in materials).
    static void AddAsset(const std::string& name, std::shared_ptr<Asset> asset);
    // Every resource name with this prefix ("Stages/").
    static std::vector<std::string> List(const std::string& prefix = "");
};

}  // namespace engine
