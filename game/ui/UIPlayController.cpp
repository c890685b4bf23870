/*
 * Drives the play screen's widgets and passes its button presses on through delegates. Skip and
 * hint share one path: check that a rewarded ad is ready, add a handler for its result, then show
 * the ad; the handler acts only if this screen still exists. A hint goes on to load the solution
 * of the layout set by SetHintStage and hands it to the ghost, or shows a short notice instead.
 * StopHint is the common reset for ghost and notices and also makes older notice timers harmless.
 */
#include "game/ui/UIPlayController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/CallAfter.h"
#include "game/core/FloatExtension.h"
#include "game/services/AdManager.h"
#include "game/stage/StageSolution.h"

namespace App::Core {

void UIPlayController::Reflect(engine::Reflector& r) {
    r("_mStageNoText", _mStageNoText);
    r("_mProgress", _mProgress);
    r("_mProgressObject", _mProgressObject);
    r("_mHideDuringOutPlayObject", _mHideDuringOutPlayObject);
    r("_mSkipBtnObject", _mSkipBtnObject);
    r("_mNeedHideObjectsInDev", _mNeedHideObjectsInDev);
    r("_mHintBtnObject", _mHintBtnObject);
    r("_mHintGhost", _mHintGhost);
    r("_mHintNoRewardNotice", _mHintNoRewardNotice);
    r("_mHintNotReadyNotice", _mHintNotReadyNotice);
}

void UIPlayController::Awake() {
    // Puts the bar, the hint button, the ghost and the notices into their hidden state, whatever
    // the scene file holds.
    HideProgress();
    SetHintStage(0);
    StopHint();
    if (!engine::Application::isDevelopmentBuild()) return;
    for (auto& object : _mNeedHideObjectsInDev)
        if (object) object->SetActive(false);
}

void UIPlayController::Show() {
    if (_mHideDuringOutPlayObject) _mHideDuringOutPlayObject->SetActive(true);
}

void UIPlayController::Hide() {
    if (_mHideDuringOutPlayObject) _mHideDuringOutPlayObject->SetActive(false);
}

bool UIPlayController::IsShown() const {
    return _mHideDuringOutPlayObject && _mHideDuringOutPlayObject->activeSelf();
}

void UIPlayController::SetSkipEnable(bool enable) {
    if (_mSkipBtnObject) _mSkipBtnObject->SetActive(enable);
}

bool UIPlayController::IsSkipShown() const { return _mSkipBtnObject && _mSkipBtnObject->activeSelf(); }

void UIPlayController::SetStageNo(int stageNo) {
    if (_mStageNoText) _mStageNoText->set_text(std::to_string(stageNo));
}

void UIPlayController::SetProgress(float progress) {
    if (_mProgress) _mProgress->SetProgress(progress);
    ShowProgressIfPublished(progress);
}

void UIPlayController::SetProgressImmediately(float progress) {
    if (_mProgress) _mProgress->SetProgressImmediately(progress);
    ShowProgressIfPublished(progress);
}

void UIPlayController::HideProgress() {
    if (_mProgressObject) _mProgressObject->SetActive(false);
}

bool UIPlayController::IsProgressShown() const { return _mProgressObject && _mProgressObject->activeSelf(); }

// Every stage's progress starts at 0 and the stage's controller is subscribed with that value,
// so only a value above it says that the stage measures progress at all.
void UIPlayController::ShowProgressIfPublished(float progress) {
    // Only ever shows the bar: going back to 0 does not hide it, so a new stage needs HideProgress
    // first.
    if (progress > 0.0f && _mProgressObject) _mProgressObject->SetActive(true);
}

void UIPlayController::OnClickTitle() {
    // Runs before Hide, so the handler is called while the screen is still up.
    if (DelegateOnTitle) DelegateOnTitle();
    Hide();
}

void UIPlayController::OnClickSkip() {
    ZoLib::AdManager* ads = ZoLib::AdManager::I();
    if (!ads || !ads->CanShowRewarded()) return;
    engine::Ref<UIPlayController> self(this);
    // Added before the ad is shown, so that a result reported at once is not missed. The screen
    // hides whether or not the reward was earned; the handler of DelegateOnSkip is told which.
    ads->delegateOnReward += [self](bool isReward) {
        if (!self) return;
        if (self->DelegateOnSkip) self->DelegateOnSkip(isReward);
        self->Hide();
    };
    ads->ShowRewarded();
}

void UIPlayController::SetHintStage(int stageFrameNo) {
    // A layout without a recorded solution is stored as 0, which hides the button and makes
    // OnClickHint return early.
    _mHintStageFrameNo = App::Vorro::StageSolution::Exists(stageFrameNo) ? stageFrameNo : 0;
    if (_mHintBtnObject) _mHintBtnObject->SetActive(_mHintStageFrameNo > 0);
}

bool UIPlayController::IsHintButtonShown() const { return _mHintBtnObject && _mHintBtnObject->activeSelf(); }

bool UIPlayController::IsHintNoticeShown() const {
    return (_mHintNoRewardNotice && _mHintNoRewardNotice->activeSelf()) ||
           (_mHintNotReadyNotice && _mHintNotReadyNotice->activeSelf());
}

void UIPlayController::PulseHint() {
    if (!_mHintBtnObject) return;
    engine::Transform* t = _mHintBtnObject->transform();
    // Starts the beat from normal size, even if an earlier one left the button enlarged.
    t->set_localScale(engine::Vector3::one());
    engine::Sequence::Create()
        .Append(engine::DoScale(t, 1.25f, ZoLib::FloatExtension::WithTimeScale(0.18f)))
        .Append(engine::DoScale(t, 1.0f, ZoLib::FloatExtension::WithTimeScale(0.22f)));
    engine::Trace::Write("hint_pulse", {{"stage", _mHintStageFrameNo}});
}

void UIPlayController::StopHint() {
    if (_mHintGhost) _mHintGhost->Stop();
    // Any timer still waiting now holds an old number and does nothing. If a notice with serial 5
    // is replaced after 1 s by one with serial 6, the first timer fires at 2 s, finds 6, and
    // leaves the second notice its full time.
    ++_mHintNoticeSerial;
    if (_mHintNoRewardNotice) _mHintNoRewardNotice->SetActive(false);
    if (_mHintNotReadyNotice) _mHintNotReadyNotice->SetActive(false);
}

void UIPlayController::ShowHintNotice(bool notReady) {
    // Must come before the serial is read below: it raises the number that this notice's timer
    // will compare, and it hides the other notice.
    StopHint();
    engine::Entik* notice = (notReady ? _mHintNotReadyNotice : _mHintNoRewardNotice).get();
    if (!notice) return;
    notice->SetActive(true);
    int serial = _mHintNoticeSerial;
    engine::Ref<UIPlayController> self(this);
    ZoLib::CallAfter(this, ZoLib::FloatExtension::WithTimeScale(_HintNoticeSeconds), [self, serial] {
        if (self && self->_mHintNoticeSerial == serial) self->StopHint();
    });
}

void UIPlayController::OnClickHint() {
    // One ghost at a time; another ad for the same ghost would buy nothing.
    if (_mHintStageFrameNo <= 0 || (_mHintGhost && _mHintGhost->IsPlaying())) return;
    ZoLib::AdManager* ads = ZoLib::AdManager::I();
    if (!ads || !ads->CanShowRewarded()) {
        // No ad was played here, so DelegateOnHint is not called.
        ShowHintNotice(true);
        return;
    }
    engine::Ref<UIPlayController> self(this);
    int stage = _mHintStageFrameNo;
    ads->delegateOnReward += [self, stage](bool isReward) {
        if (!self) return;
        // The stage may have ended under the ad: its ghost would now be a wrong one.
        bool current = self->IsShown() && self->_mHintStageFrameNo == stage;
        // The ghost or notice is set up before DelegateOnHint hears the result. A reward that
        // arrives after the stage changed shows nothing and is reported as false.
        if (isReward && current) self->ShowHint();
        if (!isReward && current) self->ShowHintNotice(false);
        if (self->DelegateOnHint) self->DelegateOnHint(isReward && current);
    };
    ads->ShowRewarded();
}

void UIPlayController::ShowHint() {
    auto solution = App::Vorro::StageSolution::Load(_mHintStageFrameNo);
    // An earned hint can still have nothing to play, if the solution does not load or no ghost is
    // set; the player then sees the no-reward notice.
    if (!solution || !_mHintGhost) {
        ShowHintNotice(false);
        return;
    }
    // Clears any notice, and has to precede Play because it also stops the ghost.
    StopHint();
    _mHintGhost->Play(std::move(*solution));
    engine::Trace::Write("hint_shown", {{"layout", _mHintStageFrameNo}});
}

void UIPlayController::OnClickReset() {
    if (DelegateOnReset) DelegateOnReset();
}

}  // namespace App::Core
