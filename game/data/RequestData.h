#pragma once
// The stage list in play order (entry 0 is stage 1), as downloaded and cached:
//   {"StageList": [{"GameType": "VorroStage", "StageFrameNo": 3, "LocationType": 2}, ...]}
#include <optional>
#include <string>
#include <vector>

#include "game/data/StageData.h"

namespace App::Core {

class RequestData {
public:
    RequestData() = default;
    explicit RequestData(std::vector<StageData> stageList) : StageList(std::move(stageList)) {}

    // A stage list document this build can play, or nothing with the reason in `problem`.
    // Extra keys are ignored. Required: a non-empty "StageList" whose every entry has a
    // "GameType" naming a stage scene of the game (looked up by name in the asset registry), an
    // integer "StageFrameNo" of at least 1 whose layout is among the resources, and an integer
    // "LocationType" of a background (0 to 5). One unusable entry refuses the whole list, good
    // entries included, so such a list is never cached and the last good one keeps playing.
    static std::optional<RequestData> Parse(const std::string& text, std::string* problem = nullptr);

    // The entry of stage stageNo; numbers past the end wrap to the start, 0 and below give
    // the first entry.
    StageData GetStageData(int stageNo) const;
    int Count() const { return static_cast<int>(StageList.size()); }

private:
    std::vector<StageData> StageList;
};

}  // namespace App::Core
