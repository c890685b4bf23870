/*
 * Turns an object by frame time, counts button taps into a label and looks up the link under a
 * pointer, sending taps and links to Trace. The registration at the end binds the name
 * OnClickStart to its method.
 */
#include "demos/DemoComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIActions.h"

namespace vorro_app {

void DemoSpin::Reflect(engine::Reflector& r) { r("degreesPerSecond", degreesPerSecond_); }

// At the default 45 degrees per second, a 1/60 s frame turns it 0.75 degrees about y.
void DemoSpin::Update() { transform()->Rotate(degreesPerSecond_ * engine::Time::deltaTime()); }

void DemoPanel::Reflect(engine::Reflector& r) { r("_label", _label); }

void DemoPanel::OnClickStart() {
    // Counted before the label check, so a tap is kept and traced even with no label set.
    ++taps_;
    if (_label) _label->set_text("タップ回数: " + std::to_string(taps_));
    engine::Trace::Write("demo_tap", {{"taps", taps_}});
}

void DemoLinkOpener::OnPointerClick(const engine::PointerEventData& data) {
    auto* label = GetComponent<engine::RichText>();
    if (!label) return;
    auto id = label->FindLinkAt(data.position, data.pressEventCamera);
    if (!id) return;
    engine::Log::Info("Demo: link '" + *id + "' tapped");
    engine::Trace::Write("demo_link", {{"id", *id}});
}

void RegisterDemoComponents(engine::ComponentRegistry& registry) {
    registry.Register<DemoSpin>();
    registry.Register<DemoPanel>();
    registry.Register<DemoLinkOpener>();
    engine::UIActions::Register<DemoPanel>("OnClickStart", &DemoPanel::OnClickStart);
}

}  // namespace vorro_app
