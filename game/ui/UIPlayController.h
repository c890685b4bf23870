/*
 * Gives the game one object through which to drive the play screen: state goes in through the
 * setters, and presses come out through the delegates.
 */
#pragma once
// The play screen: stage number, progress bar, and the title, reset and skip buttons (skip
// plays a rewarded ad first).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegateDefine.h"
#include "game/ui/UIProgress.h"

namespace App::Core {

class UIPlayController : public engine::Component {
    VORRO_COMPONENT_NS(UIPlayController, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // Show and Hide switch _mHideDuringOutPlayObject, not the object this component sits on.
    void Show();
    void Hide();
    void SetSkipEnable(bool enable);
    void SetStageNo(int stageNo);
    // Lets the bar glide to the value; the immediate form below jumps there.
    void SetProgress(float progress);
    void SetProgressImmediately(float progress);

    void OnClickTitle();
    void OnClickReset();
    void OnClickSkip();

    // Raised from the ad's reward handler, not on the press; the bool is the outcome that handler
    // received.
    DelegateDefine::DelegateWithBool DelegateOnSkip;
    DelegateDefine::Delegate DelegateOnTitle;
    DelegateDefine::Delegate DelegateOnReset;

    bool IsShown() const;
    bool IsSkipShown() const;

private:
    engine::Ref<engine::RichText> _mStageNoText;
    engine::Ref<UIProgress> _mProgress;
    engine::Ref<engine::Entik> _mHideDuringOutPlayObject;
    engine::Ref<engine::Entik> _mSkipBtnObject;
    // Entries may be null and are then passed over.
    std::vector<engine::Ref<engine::Entik>> _mNeedHideObjectsInDev;
};

}  // namespace App::Core
