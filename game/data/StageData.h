#pragma once
// One stage of the stage list: the stage scene to load, the layout number n of the resource
// "Stages/Stage" + n, and the background.
#include <string>

#include "game/core/Define.h"

namespace App::Core {

struct StageData {
    StageData() = default;
    StageData(std::string gameType, int stageFrameNo, Define::kLocation locationType)
        : GameType(std::move(gameType)), StageFrameNo(stageFrameNo), LocationType(locationType) {}

    std::string GameType;
    int StageFrameNo = 1;

    // In development builds the debug panel's background once it has picked one, otherwise the entry's.
    Define::kLocation GetLocationType() const;

    // The same keys as the stage list document (a debug stage list in a scene file).
    void Reflect(engine::Reflector& r) {
        r("GameType", GameType);
        r("StageFrameNo", StageFrameNo);
        r("LocationType", LocationType);
    }

private:
    Define::kLocation LocationType = Define::kLocation::Wood;
};

}  // namespace App::Core
