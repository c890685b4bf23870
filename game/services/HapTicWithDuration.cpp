/*
 * Repeats a haptic pulse on every update until a set time has passed, then destroys its own
 * entity. The kind is turned into a stored callback once, when it is set or on waking, so an
 * update just calls it.
 */
#include "game/services/HapTicWithDuration.h"

#include "engine/core/Entik.h"
#include "engine/core/Time.h"
#include "game/services/VibeHelper.h"
#include "platform/haptics/HapticManager.h"

namespace App::Core {

using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

HapTicWithDuration* HapTicWithDuration::Create(kType type, float duration, engine::Transform* parent) {
    // With vibration switched off nothing is created, so callers must be ready for null.
    if (!ZoLib::VibeHelper::GetEnable()) return nullptr;
    auto* haptic = engine::Entik::Create("HapTicWithDuration", parent)->AddComponent<HapTicWithDuration>();
    haptic->set_Type(type);
    haptic->set_TargetDuration(duration);
    return haptic;
}

std::function<void()> HapTicWithDuration::FeedbackFor(kType type) {
    switch (type) {
        case kType::Success: return [] { HapticManager::Notification(NotificationFeedback::Success); };
        case kType::Warning: return [] { HapticManager::Notification(NotificationFeedback::Warning); };
        case kType::Error: return [] { HapticManager::Notification(NotificationFeedback::Error); };
        case kType::Light: return [] { HapticManager::Impact(ImpactFeedback::Light); };
        case kType::Medium: return [] { HapticManager::Impact(ImpactFeedback::Midium); };
        case kType::Heavy: return [] { HapticManager::Impact(ImpactFeedback::Heavy); };
        case kType::Selection: return [] { HapticManager::Selection(); };
    }
    // Reached for a number outside the enum, as a scene file could hold; the empty function is
    // tested before Update calls it.
    return {};
}

// Sets the kind and its callback together, since Update looks at the callback alone.
void HapTicWithDuration::set_Type(kType type) {
    _mType = type;
    _mHapticCallback = FeedbackFor(type);
}

void HapTicWithDuration::Reflect(engine::Reflector& r) {
    r("_mType", _mType);
    r("_mTargetDuration", _mTargetDuration);
}

// A component read from a scene file has its kind but not yet the call that goes with it.
void HapTicWithDuration::Awake() { _mHapticCallback = FeedbackFor(_mType); }

void HapTicWithDuration::Update() {
    if (IsDestroying()) return;
    _mElapsedTime += engine::Time::deltaTime();
    // Checked before the pulse, so a duration of zero gives none. With 0.1 s and frames of 0.04 s,
    // the updates at 0.04 and 0.08 pulse and the one at 0.12 destroys the entity.
    if (_mElapsedTime >= _mTargetDuration) {
        engine::Object::Destroy(entik());
        return;
    }
    if (_mHapticCallback) _mHapticCallback();
}

}  // namespace App::Core
