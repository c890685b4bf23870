/*
 * The body starts kinematic, so physics cannot make it fall before PlayStart releases it; Action
 * then plays the sound, sets the explosion free and destroys the object.
 */
#include "game/stage/Bomb.h"

#include "engine/core/Transform.h"
#include "game/services/SoundManager.h"

namespace App::Vorro {

void Bomb::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody2D>();
    if (_rigidbody) _rigidbody->set_isKinematic(true);
}

void Bomb::PlayStart() {
    if (_rigidbody) _rigidbody->set_isKinematic(false);
}

void Bomb::Action(engine::Entik*) {
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(App::Core::Define::kSe::Bomb);
    for (auto& particles : _particles) {
        // An unset or already destroyed entry is skipped, and the bomb still goes.
        if (!particles) continue;
        // Out from under the bomb, so the explosion survives it.
        particles->transform()->SetParent(transform()->parent(), true);
        particles->Play();
    }
    engine::Object::Destroy(entik());
}

}  // namespace App::Vorro
