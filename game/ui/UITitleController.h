#pragma once
// The title screen: the full form at launch (logo, settings, house ad) or the short form between
// stages; its settings panel blocks the start and skin buttons while it is open.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/services/QvHouseAdController.h"
#include "game/ui/UIStageClearPlacer.h"

class UITitleController : public engine::Component {
    VORRO_COMPONENT(UITitleController)
public:
    using Delegate = engine::Event<>;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    void Show(bool isPlaying);
    void Hide();
    void OnClickStart();
    void OnClickSkin();
    // Opens the stage map (ignored while the settings panel is open, as start and skin are).
    void OnClickMap();
    void OnClickSettings();
    void OnClickSettingsClose();

    Delegate DelegateOnStart;
    Delegate DelegateOnSkin;
    Delegate DelegateOnMap;

    bool IsShowSettings() const { return _mIsShowSettings; }
    bool IsShown() const { return entik()->activeSelf(); }

private:
    void SetSettingsShown(bool shown);
    void PlayHouseAd();

    engine::Ref<engine::Entik> _mSettingsContainerObject;
    std::vector<engine::Ref<engine::Entik>> _mNeedShowObjectAtTitle;
    // The house ad player; may be unset.
    engine::Ref<QvHouseAdController> _mHouseAd;
    // Finds the house ad a spot that hides nothing of the stage; may be unset.
    engine::Ref<App::Core::UIStageClearPlacer> _mHouseAdPlacer;
    bool _mIsShowSettings = false;
};
