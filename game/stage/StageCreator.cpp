#include "game/stage/StageCreator.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace App::Vorro {

void StageCreator::Reflect(engine::Reflector& r) {
    r("_DebugStageNo", _DebugStageNo);
    r("_DebugStageDataList", _DebugStageDataList);
}

App::Core::StageData StageCreator::GetDebugStageData() const {
    if (_DebugStageDataList.empty()) {
        engine::Log::Error("StageCreator '" + name() + "': the debug stage list is empty; playing layout " +
                           std::to_string(std::max(_DebugStageNo, 1)));
        App::Core::StageData fallback;
        fallback.StageFrameNo = std::max(_DebugStageNo, 1);
        return fallback;
    }
    int index = std::max(_DebugStageNo - 1, 0) % static_cast<int>(_DebugStageDataList.size());
    return _DebugStageDataList[static_cast<size_t>(index)];
}

engine::Entik* StageCreator::CreateStage(int stageFrameNo, engine::Transform* parent) {
    // Looked up by name in the resource registry, never joined into a file path.
    std::string name = "Stages/Stage" + std::to_string(stageFrameNo);
    engine::Entik* prefab = engine::Resources::LoadPrefab(name);
    if (!prefab) return nullptr;
    engine::Entik* stage = engine::Instantiate(prefab, parent);
    // A layout's template is used once per try; keeping every layout played would grow the
    // game's memory with each new stage.
    engine::Resources::UnloadPrefab(name);
    if (!stage) return nullptr;
    stage->transform()->set_localScale(engine::Vector3::one());
    stage->transform()->set_localPosition(engine::Vector3::zero());
    return stage;
}

}  // namespace App::Vorro
