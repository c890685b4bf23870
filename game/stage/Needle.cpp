/*
 * Answers a touch with the knife sound and with particles brought to the touching object.
 */
#include "game/stage/Needle.h"

#include "engine/core/Transform.h"
#include "game/services/SoundManager.h"

namespace App::Vorro {

void Needle::Action(engine::Entik* target) {
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(App::Core::Define::kSe::Knife);
    for (auto& particles : _particles) {
        if (!particles) continue;
        engine::Vector3 at = particles->transform()->position();
        // Only x follows the target, so each effect keeps its own height and depth.
        particles->transform()->set_position({target->transform()->position().x, at.y, at.z});
        particles->Play();
    }
}

}  // namespace App::Vorro
