#pragma once
// The visible body of a ball: its colour and number label per value, eyelids that share the
// colour, the blood particles and the "Appear" animation trigger.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/Define.h"
#include "game/stage/BallEyelid.h"

namespace App::Vorro {

class BallBody : public engine::Component {
    VORRO_COMPONENT_NS(BallBody, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override;

    // The body material of `type`, exactly one number label shown, and the eyelids recoloured.
    void SetType(App::Core::Define::kBall type);
    void Appear();
    void Blood();

private:
    engine::Ref<engine::Renderer> _bodyRenderer;
    std::vector<engine::Ref<BallEyelid>> _eyelids;
    std::vector<std::shared_ptr<engine::Material>> _BodyMaterials;
    std::vector<engine::Ref<engine::Entik>> _numberObjects;
    std::vector<engine::Ref<engine::ParticleSystem>> _bloodParticles;
};

}  // namespace App::Vorro
