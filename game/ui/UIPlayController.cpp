#include "game/ui/UIPlayController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/services/AdManager.h"

namespace App::Core {

void UIPlayController::Reflect(engine::Reflector& r) {
    r("_mStageNoText", _mStageNoText);
    r("_mProgress", _mProgress);
    r("_mProgressObject", _mProgressObject);
    r("_mHideDuringOutPlayObject", _mHideDuringOutPlayObject);
    r("_mSkipBtnObject", _mSkipBtnObject);
    r("_mNeedHideObjectsInDev", _mNeedHideObjectsInDev);
}

void UIPlayController::Awake() {
    HideProgress();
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
    if (progress > 0.0f && _mProgressObject) _mProgressObject->SetActive(true);
}

void UIPlayController::OnClickTitle() {
    if (DelegateOnTitle) DelegateOnTitle();
    Hide();
}

void UIPlayController::OnClickSkip() {
    ZoLib::AdManager* ads = ZoLib::AdManager::I();
    if (!ads || !ads->CanShowRewarded()) return;
    engine::Ref<UIPlayController> self(this);
    ads->delegateOnReward += [self](bool isReward) {
        if (!self) return;
        if (self->DelegateOnSkip) self->DelegateOnSkip(isReward);
        self->Hide();
    };
    ads->ShowRewarded();
}

void UIPlayController::OnClickReset() {
    if (DelegateOnReset) DelegateOnReset();
}

}  // namespace App::Core
