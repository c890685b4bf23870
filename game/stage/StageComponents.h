#pragma once
// The stage's component types, so scene and prefab files can name them.
#include "engine/assets/ComponentRegistry.h"

namespace App::Vorro {

void RegisterStageComponents(engine::ComponentRegistry& registry);

}  // namespace App::Vorro
