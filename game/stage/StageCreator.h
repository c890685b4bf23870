#pragma once
// Turns a stage record's frame number into the stage's content ("Stages/Stage" + n) and holds the
// debug stage list for playing a stage scene on its own.
#include <vector>

#include "engine/core/Component.h"
#include "game/data/StageData.h"

namespace App::Vorro {

class StageCreator : public engine::Component {
    VORRO_COMPONENT_NS(StageCreator, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override;

    int DebugStageNo() const { return _DebugStageNo; }
    void set_DebugStageNo(int stageNo) { _DebugStageNo = stageNo; }
    // The record at max(DebugStageNo - 1, 0) modulo the list's length.
    App::Core::StageData GetDebugStageData() const;
    // Instantiates "Stages/Stage" + stageFrameNo under `parent` at local position 0, scale 1.
    engine::Entik* CreateStage(int stageFrameNo, engine::Transform* parent);

private:
    int _DebugStageNo = 1;
    std::vector<App::Core::StageData> _DebugStageDataList;
};

}  // namespace App::Vorro
