/*
 * Recolours an eyelid by replacing the first material in its renderer's list and writing the list
 * back, which leaves any further slots as they were.
 */
#include "game/stage/BallEyelid.h"

#include "engine/render/Renderer.h"

namespace App::Vorro {

void BallEyelid::SetBodyMaterial(const std::shared_ptr<engine::Material>& material) {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    auto materials = renderer->sharedMaterials();
    if (materials.empty()) materials.resize(1);
    materials[0] = material;
    renderer->set_sharedMaterials(std::move(materials));
}

}  // namespace App::Vorro
