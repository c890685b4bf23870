#include "game/data/StageData.h"

#include "engine/core/Application.h"
#include "game/data/PlayingDataManager.h"

namespace App::Core {

Define::kLocation StageData::GetLocationType() const {
    // The override is the panel's choice only: before one is made, a development build shows each
    // stage (first load and every reload alike) as the player will see it.
    if (engine::Application::isDevelopmentBuild())
        if (auto* playing = PlayingDataManager::I(); playing && playing->HasChosenLocation())
            return playing->Location();
    return LocationType;
}

}  // namespace App::Core
