#pragma once
// Drives the walking figure of the "Walkers" demo scene: sends it to the first reachable of the
// targets, walks it there, makes it reach for the cup and look at the camera, and lets it go
// limp a few seconds later (or at a click).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class ComponentRegistry;
}

namespace vorro_app {

class DemoWalkerDirector final : public engine::Component {
    VORRO_COMPONENT(DemoWalkerDirector)

public:
    enum class Phase { Searching, Walking, Reaching, Limp };
    Phase phase() const { return phase_; }

    void Reflect(engine::Reflector& r) override;
    void Update() override;

private:
    void Begin();
    void Reached();
    void GoLimp();

    engine::Ref<engine::Entik> _walker;
    std::vector<engine::Ref<engine::Entik>> _targets;
    engine::Ref<engine::Transform> _reachFor;
    engine::Ref<engine::Transform> _lookAt;
    float limpAfter_ = 3.0f;
    bool begun_ = false;
    float sinceReached_ = 0.0f;
    Phase phase_ = Phase::Searching;
};

void RegisterWalkersDemoComponents(engine::ComponentRegistry& registry);

}  // namespace vorro_app
