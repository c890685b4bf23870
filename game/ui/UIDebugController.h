#pragma once
// The testers' row of buttons over the play scene: move between stages, force results and
// flip the playing data's debug switches. Development builds only; in other builds the panel
// switches its own object off when it is created.
#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace App::Core {

class GameManager;

class UIDebugController : public engine::Component {
    VORRO_COMPONENT_NS(UIDebugController, "App.Core")

public:
    struct DebugButton {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Text> Text;
        template <class R> void Reflect(R& r) {
            r("Button", Button);
            r("Text", Text);
        }
    };

    static constexpr const char* kClearModeLabel = "クリア\n";
    static constexpr const char* kBallZoomLabel = "ボール拡大\n";
    static constexpr const char* kOn = "あり";
    static constexpr const char* kOff = "なし";

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    void OnClickPrev();
    void OnClickRetry();
    void OnClickNext();
    void OnClickClear();
    void OnClickGameOver();
    void OnClickChangeLocation();
    void OnClickToggleNeedShowFinger();
    void OnClickToggleClearMode();
    void OnClickToggleNeedBallZoom();
    void RedrawBtnTitle();

    // Counts a press on the counter shared by every button; true when this press acts.
    bool IsFiring();
    // Searched for anew on every firing press.
    static GameManager* FindGameManager();

    int FiringCount = 1;
    int ClickCount() const { return _mClickCount; }

private:
    engine::Ref<engine::Entik> _mNeedHideInPlayingObject;
    engine::Ref<engine::Entik> _ObserveActiveObject;
    DebugButton _clearModeButton;
    DebugButton _needBallZoomButton;
    int _mClickCount = 0;
};

}  // namespace App::Core
