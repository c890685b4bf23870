#include "game/services/PostProcessCamera.h"

#include "engine/core/Entik.h"
#include "game/services/PostProcessLayer.h"

namespace App::Core {

void PostProcessCamera::Awake() {
    // At once rather than at the end of the frame: the first frame already renders without it.
    if (auto* layer = GetComponent<PostProcessLayer>()) engine::Object::DestroyImmediate(layer);
}

}  // namespace App::Core
