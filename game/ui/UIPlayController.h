#pragma once
// The play screen: stage number, progress bar, and the title, reset, hint and skip buttons (skip
// and hint play a rewarded ad first; a hint earned shows the stage's solution as a ghost). The bar shows only once the stage publishes some progress, so a
// stage that never does shows no empty bar.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "game/core/DelegateDefine.h"
#include "game/ui/UIHintGhost.h"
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
    void OnClickHint();

    // The layout whose recorded solution the hint shows; the hint button shows only for a
    // layout that has one (0: none).
    void SetHintStage(int stageFrameNo);
    // One beat of the hint button, to say it is there.
    void PulseHint();
    // Ends a ghost and a notice of the stage before.
    void StopHint();
    // The hint's ad did not pay out (closed early, failed): says so for a moment. `notReady`:
    // no ad was ready to offer.
    void ShowHintNotice(bool notReady);

    DelegateDefine::DelegateWithBool DelegateOnSkip;
    DelegateDefine::Delegate DelegateOnTitle;
    DelegateDefine::Delegate DelegateOnReset;
    // After the hint's rewarded ad: whether the reward was earned (and the ghost started).
    DelegateDefine::DelegateWithBool DelegateOnHint;

    static constexpr float _HintNoticeSeconds = 2.0f;

    bool IsShown() const;
    bool IsSkipShown() const;
    bool IsProgressShown() const;
    bool IsHintButtonShown() const;
    bool IsHintNoticeShown() const;
    UIHintGhost* HintGhost() const { return _mHintGhost.get(); }

private:
    void ShowProgressIfPublished(float progress);
    void ShowHint();

    engine::Ref<engine::RichText> _mStageNoText;
    engine::Ref<UIProgress> _mProgress;
    // What the player sees of the bar; the bar itself keeps gliding while this is hidden.
    engine::Ref<engine::Entik> _mProgressObject;
    engine::Ref<engine::Entik> _mHideDuringOutPlayObject;
    engine::Ref<engine::Entik> _mSkipBtnObject;
    std::vector<engine::Ref<engine::Entik>> _mNeedHideObjectsInDev;
    engine::Ref<engine::Entik> _mHintBtnObject;
    engine::Ref<UIHintGhost> _mHintGhost;
    engine::Ref<engine::Entik> _mHintNoRewardNotice;
    engine::Ref<engine::Entik> _mHintNotReadyNotice;
    int _mHintStageFrameNo = 0;
    // Counts notices, so that only the latest one's timer hides it.
    int _mHintNoticeSerial = 0;
};

}  // namespace App::Core
