#pragma once
// A bomb: hangs still until the first stroke ends, then falls; a ball that touches it is
// charred and the bomb goes up in its explosion, which outlives it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/IStageObject.h"
#include "game/core/ITrap.h"

namespace App::Vorro {

class Bomb : public engine::Component, public ITrap, public IStageObject {
    VORRO_COMPONENT_NS(Bomb, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override { r("_particles", _particles); }
    void Awake() override;
    App::Core::Define::kDead DeadType() const override { return App::Core::Define::kDead::Charred; }
    void Action(engine::Entik* target) override;
    void PlayStart() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    engine::Ref<engine::Rigidbody2D> _rigidbody;
};

}  // namespace App::Vorro
