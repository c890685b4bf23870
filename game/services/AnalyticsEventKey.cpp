/*
 * Builds the per-stage start event name by appending an underscore and the index.
 */
#include "game/services/AnalyticsEventKey.h"

namespace ZoLib {

std::string AnalyticsEventKey::LevelStartWithStageIndex(int stageIndex) {
    return std::string(LevelStart) + "_" + std::to_string(stageIndex);
}

}  // namespace ZoLib
