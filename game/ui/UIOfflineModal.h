#pragma once
// The offline notice: a card with an OK button.
#include "engine/core/Component.h"
#include "game/core/DelegateDefine.h"

namespace App::Core {

class UIOfflineModal : public engine::Component {
    VORRO_COMPONENT_NS(UIOfflineModal, "App.Core")
public:
    void Show() { entik()->SetActive(true); }
    void Hide() { entik()->SetActive(false); }
    void OnClickOk() {
        Hide();
        if (DelegateOnClose) DelegateOnClose();
    }

    DelegateDefine::Delegate DelegateOnClose;

    bool IsShown() const { return entik()->activeSelf(); }
};

}  // namespace App::Core
