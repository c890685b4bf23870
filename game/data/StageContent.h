#pragma once
// What a stage list entry may name, looked up in the asset registry: a stage scene (a scene of
// the game that holds a stage play controller, so it can prepare, play and end a stage) and a
// stage layout (the prefab "Stages/Stage" + n). Any other scene would load without ever
// announcing a controller, and a missing layout would give a stage with nothing to clear.
#include <map>
#include <string>

#include "engine/core/EngineModule.h"

namespace App::Core {

// One per runtime: it keeps what it found out about each scene, since the stage list is read
// again at every stage load and the asset files do not change while the game runs.
class StageContent : public engine::EngineModule {
public:
    // True when `sceneName` is a scene of the game whose tree (its prefabs included) holds a
    // component that is a stage play controller. The component types come from the component
    // registry, so a stage scene of another stage type counts as well.
    static bool IsStageScene(const std::string& sceneName);

    // True when the layout prefab of stage layout `stageFrameNo` is among the resources.
    static bool HasLayout(int stageFrameNo);
    // "Stages/Stage" + stageFrameNo.
    static std::string LayoutName(int stageFrameNo);

private:
    bool CheckScene(const std::string& sceneName);

    std::string assetRoot_;  // the folder the answers below belong to
    std::map<std::string, bool> stageScenes_;
};

}  // namespace App::Core
