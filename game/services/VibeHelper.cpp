/*
 * Forwards feedback patterns to HapticManager while the switch is on. The switch is read at call
 * time, so a change applies from the next pattern. SetEnable and Toggle have no effect until Setup
 * has created it.
 */
#include "game/services/VibeHelper.h"

#include "platform/haptics/HapticManager.h"

namespace ZoLib {

using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

// A second call destroys the old switch, so a pointer taken earlier from ObservableEnable must be
// fetched again.
void VibeHelper::Setup(bool initialValue) { _mEnable = std::make_unique<engine::ReactiveProperty<bool>>(initialValue); }

bool VibeHelper::GetEnable() {
    auto& enable = I()->_mEnable;
    return enable && enable->value();
}

void VibeHelper::SetEnable(bool flg) {
    if (auto& enable = I()->_mEnable) enable->set_value(flg);
}

void VibeHelper::Toggle() {
    if (auto& enable = I()->_mEnable) enable->set_value(!enable->value());
}

void VibeHelper::Heavy() {
    if (GetEnable()) HapticManager::Impact(ImpactFeedback::Heavy);
}

void VibeHelper::Midium() {
    if (GetEnable()) HapticManager::Impact(ImpactFeedback::Midium);
}

void VibeHelper::Light() {
    if (GetEnable()) HapticManager::Impact(ImpactFeedback::Light);
}

void VibeHelper::Success() {
    // Success, Warning and Error use the notification call, unlike the three impact strengths
    // above.
    if (GetEnable()) HapticManager::Notification(NotificationFeedback::Success);
}

void VibeHelper::Warning() {
    if (GetEnable()) HapticManager::Notification(NotificationFeedback::Warning);
}

void VibeHelper::Error() {
    if (GetEnable()) HapticManager::Notification(NotificationFeedback::Error);
}

void VibeHelper::Selection() {
    if (GetEnable()) HapticManager::Selection();
}

}  // namespace ZoLib
