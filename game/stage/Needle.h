#pragma once
// A row of spikes: a ball that touches it bleeds and sticks; the needle stays and keeps working.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/IStageObject.h"
#include "game/core/ITrap.h"

namespace App::Vorro {

class Needle : public engine::Component, public ITrap, public IStageObject {
    VORRO_COMPONENT_NS(Needle, "App.Vorro")

public:
    void Reflect(engine::Reflector& r) override { r("_particles", _particles); }
    App::Core::Define::kDead DeadType() const override { return App::Core::Define::kDead::Blood; }
    // The splash plays where the ball touches, along the needle's length.
    void Action(engine::Entik* target) override;
    void PlayStart() override {}

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};

}  // namespace App::Vorro
