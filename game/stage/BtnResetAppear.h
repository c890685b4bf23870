#pragma once
// Shows the play screen's reset button while the stage asks for it, changing it at most once a
// second so that a flickering request does not make the button blink.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Subscription.h"

namespace App::Vorro {

class BtnResetAppear : public engine::Component {
    VORRO_COMPONENT_NS(BtnResetAppear, "App.Vorro")
public:
    void Reflect(engine::Reflector& r) override { r("_bodyObject", _bodyObject); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowAppearReset();
    void HideAppearReset();
    bool IsHolding() const { return _mWait.has_value(); }

private:
    void OnValue(bool value);
    engine::Routine Hold();

    engine::Ref<engine::Entik> _bodyObject;
    std::optional<engine::RoutineHandle> _mWait;
    engine::Subscription _disposable;
};

}  // namespace App::Vorro
