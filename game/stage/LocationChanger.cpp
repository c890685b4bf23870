#include "game/stage/LocationChanger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace App::Core {

void LocationChanger::Reflect(engine::Reflector& r) {
    r("_mObjects", _mObjects);
}

void LocationChanger::Change(Define::kLocation locationType) {
    for (auto& background : _mObjects)
        if (background) background->SetActive(false);
    int index = static_cast<int>(locationType);
    if (index < 0 || index >= static_cast<int>(_mObjects.size()) || !_mObjects[index]) {
        // A changer is meant to carry one background per style; without it the stage stays bare.
        engine::Log::Error("LocationChanger '" + name() + "': no background object for location " +
                           std::to_string(index) + "; all backgrounds hidden");
        return;
    }
    _mObjects[index]->SetActive(true);
}

}  // namespace App::Core
