#include "game/data/StageContent.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Runtime.h"
#include "engine/storage/FileUtil.h"
#include "game/core/IInGameController.h"

namespace App::Core {
namespace {

using nlohmann::json;

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<json> ReadJsonFile(const std::string& path) {
    auto text = engine::FileUtil::ReadAllText(path);
    if (!text) return std::nullopt;
    std::string error;
    return engine::JsonText::Parse(*text, error);
}

// Walks the entik nodes of scene and prefab files for a component type that is a stage play
// controller. The files are read as JSON only: nothing of the scene is built.
class ControllerSearch {
public:
    explicit ControllerSearch(engine::AssetDatabase& assets) : assets_(assets) {}

    bool InNodes(const json& nodes) {
        if (!nodes.is_array()) return false;
        for (const auto& node : nodes)
            if (InNode(node)) return true;
        return false;
    }

private:
    bool InNode(const json& node) {
        if (!node.is_object()) return false;
        if (auto components = node.find("components"); components != node.end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object())
                    if (auto type = component.find("type"); type != component.end() && type->is_string())
                        if (IsController(type->get_ref<const std::string&>())) return true;
        if (auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string())
            if (InPrefab(prefab->get_ref<const std::string&>())) return true;
        auto children = node.find("children");
        return children != node.end() && InNodes(*children);
    }

    bool InPrefab(const std::string& name) {
        // Each prefab once: a prefab used twice, or one that names itself, is not walked again.
        if (!visited_.insert(name).second) return false;
        for (const auto& file : assets_.ResourceFiles(name)) {
            if (!EndsWith(file, ".prefab.json")) continue;
            if (auto doc = ReadJsonFile(file)) return InNode(*doc);
        }
        return false;
    }

    // The registry knows the type behind each name; only a made component tells what it is.
    bool IsController(const std::string& type) {
        if (auto it = known_.find(type); it != known_.end()) return it->second;
        auto component = engine::ComponentRegistry::Get().Create(type);
        bool controller = dynamic_cast<IInGameController*>(component.get()) != nullptr;
        known_[type] = controller;
        return controller;
    }

    engine::AssetDatabase& assets_;
    std::set<std::string> visited_;
    std::map<std::string, bool> known_;
};

}  // namespace

bool StageContent::IsStageScene(const std::string& sceneName) {
    return engine::Runtime::Current().Module<StageContent>().CheckScene(sceneName);
}

bool StageContent::CheckScene(const std::string& sceneName) {
    auto& assets = engine::Runtime::Current().Module<engine::AssetDatabase>();
    if (assets.root() != assetRoot_) {
        assetRoot_ = assets.root();
        stageScenes_.clear();
    }
    if (auto it = stageScenes_.find(sceneName); it != stageScenes_.end()) return it->second;
    bool stage = false;
    if (std::string path = assets.ScenePath(sceneName); !path.empty())
        if (auto doc = ReadJsonFile(path); doc && doc->is_object())
            if (auto entiks = doc->find("entiks"); entiks != doc->end())
                stage = ControllerSearch(assets).InNodes(*entiks);
    stageScenes_[sceneName] = stage;
    return stage;
}

bool StageContent::HasLayout(int stageFrameNo) {
    auto& assets = engine::Runtime::Current().Module<engine::AssetDatabase>();
    for (const auto& file : assets.ResourceFiles(LayoutName(stageFrameNo)))
        if (EndsWith(file, ".prefab.json")) return true;
    return false;
}

std::string StageContent::LayoutName(int stageFrameNo) { return "Stages/Stage" + std::to_string(stageFrameNo); }

}  // namespace App::Core
