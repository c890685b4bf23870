#include "game/data/StageData.h"

#include "engine/core/Application.h"
#include "game/data/PlayingDataManager.h"

namespace App::Core {

Define::kLocation StageData::GetLocationType() const {
    if (engine::Application::isDevelopmentBuild()) return PlayingDataManager::I()->Location();
    return LocationType;
}

}  // namespace App::Core
