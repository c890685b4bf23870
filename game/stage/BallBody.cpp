/*
 * Turns a ball's value into its look and starts its effects. SetType uses the value directly as an
 * index into both the materials and the number labels, so the two lists must be in the same order
 * as kBall.
 */
#include "game/stage/BallBody.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace App::Vorro {

void BallBody::Reflect(engine::Reflector& r) {
    r("_bodyRenderer", _bodyRenderer);
    r("_eyelids", _eyelids);
    r("_BodyMaterials", _BodyMaterials);
    r("_numberObjects", _numberObjects);
    r("_bloodParticles", _bloodParticles);
}

void BallBody::SetType(App::Core::Define::kBall type) {
    const int index = static_cast<int>(type);
    std::shared_ptr<engine::Material> material;
    if (index >= 0 && index < static_cast<int>(_BodyMaterials.size())) {
        material = _BodyMaterials[index];
    } else {
        engine::Log::Error("BallBody '" + name() + "': no body material for value " + std::to_string(index));
    }
    if (material && _bodyRenderer) _bodyRenderer->set_sharedMaterial(material);
    // Runs even without a material. Index 2 shows the third label and hides the rest; an index
    // outside the list hides them all.
    for (size_t i = 0; i < _numberObjects.size(); ++i)
        if (auto* label = _numberObjects[i].get()) label->SetActive(static_cast<int>(i) == index);
    // With no material, the body and eyelids both keep their previous one, so their colours still
    // match.
    if (!material) return;
    for (auto& eyelid : _eyelids)
        if (eyelid) eyelid->SetBodyMaterial(material);
}

void BallBody::Appear() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Appear");
}

void BallBody::Blood() {
    for (auto& particles : _bloodParticles)
        if (particles) particles->Play();
}

}  // namespace App::Vorro
