#pragma once
// Components of the engine demo scene ("Demo"): a spinning object, a panel whose button counts
// taps into a label, and a rich-text label whose links report the id tapped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class ComponentRegistry;
class Text;
}  // namespace engine

namespace vorro_app {

class DemoSpin final : public engine::Component {
    VORRO_COMPONENT(DemoSpin)

public:
    void Reflect(engine::Reflector& r) override;
    void Update() override;

private:
    engine::Vector3 degreesPerSecond_{0, 45, 0};
};

class DemoPanel final : public engine::Component {
    VORRO_COMPONENT(DemoPanel)

public:
    void Reflect(engine::Reflector& r) override;
    void OnClickStart();
    int taps() const { return taps_; }

private:
    engine::Ref<engine::Text> _label;
    int taps_ = 0;
};

// Sits on a RichText: a tap on one of its links names the link in the trace.
class DemoLinkOpener final : public engine::Component, public engine::IPointerClickHandler {
    VORRO_COMPONENT(DemoLinkOpener)

public:
    void OnPointerClick(const engine::PointerEventData& data) override;
};

void RegisterDemoComponents(engine::ComponentRegistry& registry);

}  // namespace vorro_app
