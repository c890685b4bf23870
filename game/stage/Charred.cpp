/*
 * Compares each child renderer's object name with the ignore list and fills all material slots of
 * the others with one shared material.
 */
#include "game/stage/Charred.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace App::Core {

void Charred::Execute() {
    for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const auto& name = renderer->entik()->name();
        if (std::find(_IgnoreRendererNames.begin(), _IgnoreRendererNames.end(), name) != _IgnoreRendererNames.end())
            continue;
        // Overwriting the entries of a copied list keeps the number of slots unchanged.
        auto materials = renderer->sharedMaterials();
        for (auto& m : materials) m = _CharredMaterial;
        renderer->set_sharedMaterials(std::move(materials));
    }
}

}  // namespace App::Core
