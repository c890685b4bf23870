#pragma once
// The settings toggle for tracking: shown only once the consent decision is final, it shows
// the on or off look by the stored answer and, when tapped, flips the answer and tells every
// service at once through the consent controller.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Qv::QvL {

class ApproveTrackingButton final : public engine::Component {
    VORRO_COMPONENT_NS(ApproveTrackingButton, "Qv.QvL")

public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void OnClick();

private:
    // Shows the toggle only when the decision is final, and redraws it then.
    void Refresh();
    void Redraw();

    engine::Ref<engine::Entik> _btnOnObject;
    engine::Ref<engine::Entik> _btnOffObject;
    engine::Ref<engine::Entik> _toggleObject;
};

}  // namespace Qv::QvL
