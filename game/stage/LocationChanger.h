#pragma once
// Dresses a stage in one of the background styles: holds one background object per kLocation
// value and shows only the one that matches the stage's location.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "game/core/Define.h"

namespace App::Core {

class LocationChanger : public engine::Component {
    VORRO_COMPONENT_NS(LocationChanger, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;

    // Hides every background object, then shows the one of `locationType`.
    void Change(Define::kLocation locationType);

    // The background objects, indexed by kLocation (set in the scene or prefab).
    const std::vector<engine::Ref<engine::Entik>>& objects() const { return _mObjects; }

private:
    std::vector<engine::Ref<engine::Entik>> _mObjects;
};

}  // namespace App::Core
