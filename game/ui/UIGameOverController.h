#pragma once
// The game-over screen: fades its background in to the scene's opacity, pops its title, waits a
// second, hands over to the game manager and hides.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UIGameOverController : public engine::Component {
    VORRO_COMPONENT(UIGameOverController)
public:
    using Delegate = engine::Event<>;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // Once only: remembers the background opacity set in the scene.
    void Initialize();
    void Show();
    void Hide();
    void OnClickRetry();
    static engine::Sequence ScaleSequence(engine::RectTransform* rect, float delay, std::function<void()> callback);

    Delegate DelegateOnRetry;

    bool IsShown() const { return entik()->activeSelf(); }
    float originalBgAlpha() const { return _mOriginalBgAlpha; }

private:
    engine::Ref<engine::Image> _mBgImage;
    engine::Ref<engine::RectTransform> _mTitleRect;
    bool _mIsInitialize = false;
    float _mOriginalBgAlpha = 1.0f;
};
