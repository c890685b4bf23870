#pragma once
// The clear screen: pops its title in, waits a second, hands over to the game manager and hides.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

class UIClearController : public engine::Component {
    VORRO_COMPONENT(UIClearController)
public:
    using Delegate = engine::Event<>;

    void Reflect(engine::Reflector& r) override;

    void Show();
    // Also takes the rectangle ad away, which brings the banner back.
    void Hide();
    // Scale 0, wait `delay`, grow to 1.2 in 0.2 s, settle at 1 in 0.05 s, then `callback`.
    static engine::Sequence ScaleSequence(engine::RectTransform* rect, float delay, std::function<void()> callback);

    Delegate DelegateOnNext;

    bool IsShown() const { return entik()->activeSelf(); }

private:
    engine::Ref<engine::RectTransform> _mTitleRect;
};
