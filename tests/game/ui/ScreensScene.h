#pragma once
// The real play scene's screens on their own: "RootPlayScene" read from the asset folder with
// the game flow's objects (game manager, cover, debug panel) left out, so a test sets the
// switchboard's state itself.
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "UiTestWorld.h"
#include "engine/assets/EntikFile.h"
#include "engine/ui/UISystem.h"
#include "game/ui/OutGameManager.h"

namespace vorro_test {

class ScreensScene {
public:
    explicit ScreensScene(UiTestWorld& world) : world_(world) {}

    // Loads the scene; false when the file is missing or unreadable.
    bool Load() {
        const std::string path = std::string(VORRO_ASSET_DIR) + "/scenes/RootPlayScene.scene.json";
        std::ifstream in(path);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("entiks")) return false;
        auto& entiks = doc["entiks"];
        for (auto it = entiks.begin(); it != entiks.end();)
            it = IsFlowObject(*it) ? entiks.erase(it) : it + 1;
        scene = world_.rt.CreateScene("RootPlayScene");
        world_.rt.SetActiveScene(scene);
        // As a scene load does: every field is read before the first creation hook runs.
        world_.rt.BeginLifecycleBatch();
        bool read = engine::ReadSceneJson(doc, path, *scene);
        world_.rt.EndLifecycleBatch();
        if (!read) return false;
        outGame = engine::Entik::FindObjectOfType<App::Core::OutGameManager>();
        return outGame != nullptr;
    }

    // Taps the centre of the named element (a press and a release over it).
    bool Tap(const std::string& name) {
        engine::Entik* e = engine::Entik::Find(name);
        auto* rect = e ? e->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !e->activeInHierarchy()) return false;
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        auto& ui = engine::UISystem::Current();
        ui.PointerDown(-1, centre);
        ui.PointerUp(-1, centre);
        return true;
    }

    // The named element, shown or not.
    static engine::Entik* FindAny(const std::string& name) {
        for (auto* rect : engine::Entik::FindObjectsOfType<engine::RectTransform>(true))
            if (rect->entik()->name() == name) return rect->entik();
        return nullptr;
    }

    engine::Scene* scene = nullptr;
    App::Core::OutGameManager* outGame = nullptr;

private:
    static bool IsFlowObject(const nlohmann::json& entik) {
        static const std::set<std::string> flow = {"GameManager", "SceneTransitionsController", "UIDebugController"};
        auto check = [](const nlohmann::json& e, auto& self) -> bool {
            for (const auto& c : e.value("components", nlohmann::json::array()))
                if (flow.count(c.value("type", ""))) return true;
            for (const auto& child : e.value("children", nlohmann::json::array()))
                if (self(child, self)) return true;
            return false;
        };
        return check(entik, check);
    }

    UiTestWorld& world_;
};

}  // namespace vorro_test
