#pragma once
// The play screen: stage number, progress bar, and the title, reset and skip buttons (skip
// plays a rewarded ad first). The bar shows only once the stage publishes some progress, so a
// stage that never does shows no empty bar.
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

    void Show();
    void Hide();
    void SetSkipEnable(bool enable);
    void SetStageNo(int stageNo);
    void SetProgress(float progress);
    void SetProgressImmediately(float progress);
    // Hides the bar until a value above 0 arrives (a new stage has published nothing yet).
    void HideProgress();

    void OnClickTitle();
    void OnClickReset();
    void OnClickSkip();

    DelegateDefine::DelegateWithBool DelegateOnSkip;
    DelegateDefine::Delegate DelegateOnTitle;
    DelegateDefine::Delegate DelegateOnReset;

    bool IsShown() const;
    bool IsSkipShown() const;
    bool IsProgressShown() const;

private:
    void ShowProgressIfPublished(float progress);

    engine::Ref<engine::RichText> _mStageNoText;
    engine::Ref<UIProgress> _mProgress;
    // What the player sees of the bar; the bar itself keeps gliding while this is hidden.
    engine::Ref<engine::Entik> _mProgressObject;
    engine::Ref<engine::Entik> _mHideDuringOutPlayObject;
    engine::Ref<engine::Entik> _mSkipBtnObject;
    std::vector<engine::Ref<engine::Entik>> _mNeedHideObjectsInDev;
};

}  // namespace App::Core
