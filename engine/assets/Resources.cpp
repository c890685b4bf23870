/*
 * Forwards each static call to the AssetDatabase module of the current runtime, except loader
 * registration, which goes to a list reached without asking for a runtime.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
AssetDatabase& DB() { return Runtime::Current().Module<AssetDatabase>(); }
}  // namespace

Entik* Resources::LoadPrefab(const std::string& name) { return DB().LoadPrefab(name); }
bool Resources::UnloadPrefab(const std::string& name) { return DB().UnloadPrefab(name); }

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& name, std::type_index type) {
    return DB().LoadAsset(name, type);
}

bool Resources::Exists(const std::string& name) { return !DB().ResourceFiles(name).empty(); }

void Resources::AddLoader(const std::string& extension, std::type_index type, Loader loader) {
    // Appends without looking for an entry of the same extension and type, so registering twice
    // leaves two entries.
    AssetDatabase::Loaders().push_back({extension, type, std::move(loader)});
}

void Resources::AddAsset(const std::string& name, std::shared_ptr<Asset> asset) { DB().AddAsset(name, std::move(asset)); }

std::vector<std::string> Resources::List(const std::string& prefix) { return DB().ResourceNames(prefix); }

}  // namespace engine
